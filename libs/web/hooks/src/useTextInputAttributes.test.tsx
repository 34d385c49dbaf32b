// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { act, renderHook } from '@testing-library/react';
import { useTextInputAttributes } from './useTextInputAttributes';

describe('useTextInputAttributes', () => {
  it.each([
    { valid: false, showErrors: false, touched: false, showError: false, invalid: false },
    { valid: false, showErrors: false, touched: true, showError: true, invalid: true },
    { valid: false, showErrors: true, touched: false, showError: true, invalid: true },
    { valid: true, showErrors: true, touched: true, showError: true, invalid: false },
  ])(
    'valid $valid, form shows all $showErrors, touched $touched',
    ({ valid, showErrors, touched, showError, invalid }) => {
      const { result } = renderHook(() => useTextInputAttributes(valid, showErrors));
      if (touched) act(() => result.current.setTouched());
      expect({ showError: result.current.showError, invalid: result.current.invalid }).toEqual({ showError, invalid });
    },
  );

  it('forgets the touch and moves the focus to the next field', () => {
    const next = document.createElement('input');
    document.body.appendChild(next);
    const { result } = renderHook(() => useTextInputAttributes(false, false, { current: next }));
    act(() => result.current.setTouched());
    act(() => result.current.setUntouched());
    expect(result.current.invalid).toBe(false);
    result.current.focusHandler();
    expect(document.activeElement).toBe(next);
  });
});
