// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook } from '@testing-library/react';
import { nextSendStatus, useSendStatus, type SendStatus, type SendStatusEvent } from './sendStatus';

const input = (pending: boolean, error = false): SendStatusEvent => ({ type: 'input', pending, error });
const timeout: SendStatusEvent = { type: 'timeout' };

describe('the send-status machine', () => {
  it.each<[SendStatus, SendStatusEvent, SendStatus]>([
    ['idle', input(true), 'waiting'],
    ['waiting', input(false), 'idle'],
    ['waiting', timeout, 'delay'],
    ['delay', input(false), 'resolved'],
    ['resolved', timeout, 'idle'],
    ['resolved', input(true), 'waiting'],
    ['idle', input(false, true), 'error'],
    ['delay', input(true, true), 'error'],
    ['error', input(true), 'waiting'],
    ['error', input(false), 'resolved'],
    ['idle', timeout, 'idle'],
    ['delay', timeout, 'delay'],
  ])('%s, then %j: %s', (from, event, to) => {
    expect(nextSendStatus(from, event)).toBe(to);
  });
});

describe('the banner over time', () => {
  afterEach(() => vi.useRealTimers());

  it('shows the delay after two seconds of pending and the recovery for one second', () => {
    vi.useFakeTimers();
    const { result, rerender } = renderHook(({ pending }) => useSendStatus(pending, false), {
      initialProps: { pending: true },
    });
    act(() => void vi.advanceTimersByTime(1999));
    expect(result.current).toBe('waiting');
    act(() => void vi.advanceTimersByTime(1));
    expect(result.current).toBe('delay');
    rerender({ pending: false });
    expect(result.current).toBe('resolved');
    act(() => void vi.advanceTimersByTime(1000));
    expect(result.current).toBe('idle');
  });

  it('says nothing about a send that ends within two seconds', () => {
    vi.useFakeTimers();
    const { result, rerender } = renderHook(({ pending }) => useSendStatus(pending, false), {
      initialProps: { pending: true },
    });
    act(() => void vi.advanceTimersByTime(1500));
    rerender({ pending: false });
    act(() => void vi.advanceTimersByTime(5000));
    expect(result.current).toBe('idle');
  });
});
