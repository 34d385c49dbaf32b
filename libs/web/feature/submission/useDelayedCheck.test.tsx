// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook } from '@testing-library/react';
import type { PlausibilityCheckWithStatus } from '@quorvanta/feature/submission';
import { FIRST_RESULT_DELAY_MS, useDelayedCheck } from './useDelayedCheck';

const pending: PlausibilityCheckWithStatus = { status: 'pending', hints: [], tips: [] };
const success: PlausibilityCheckWithStatus = { status: 'success', hints: [], tips: [] };
const failed: PlausibilityCheckWithStatus = { status: 'error', hints: [], tips: [] };

afterEach(() => vi.useRealTimers());

describe('the first quick-check result held back', () => {
  it('shows a result that came within 100 ms only after the whole wait', () => {
    vi.useFakeTimers();
    const { result, rerender } = renderHook(({ check }) => useDelayedCheck(check, true), {
      initialProps: { check: pending },
    });
    act(() => void vi.advanceTimersByTime(100));
    rerender({ check: success });
    act(() => void vi.advanceTimersByTime(FIRST_RESULT_DELAY_MS - 1));
    expect(result.current).toBeUndefined();
    act(() => void vi.advanceTimersByTime(1));
    expect(result.current).toBe(success);
    // After the hand-over every change shows at once.
    rerender({ check: failed });
    expect(result.current).toBe(failed);
  });

  it('shows the result at once when the delay is off', () => {
    const { result } = renderHook(() => useDelayedCheck(success, false));
    expect(result.current).toBe(success);
  });
});
