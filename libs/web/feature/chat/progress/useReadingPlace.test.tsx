// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook } from '@testing-library/react';
import type { ChatProgress } from '@quorvanta/sdk';
import { events } from '@quorvanta/util';
import { AT_END_OWN_PROGRESS_MS, useReadingPlace } from './useReadingPlace';

const progress = { positionOf: (id: string) => ({ m3: 3, m9: 9 })[id] } as unknown as ChatProgress;
const inView = (lastMessageId: string | undefined, atEnd = false, atStart = false) =>
  act(() => events.emit('messagesInView.change', { lastMessageId, atStart, atEnd }));

afterEach(() => vi.useRealTimers());

describe('the reading place', () => {
  it('follows the scroll, and the sections’ own progress for a moment after reaching the end', async () => {
    vi.useFakeTimers();
    const { result } = renderHook(() => useReadingPlace(progress));
    expect(result.current).toBeUndefined();
    await inView('m3');
    expect(result.current).toEqual({ position: 3, atStart: false });
    await inView('m9', true);
    expect(result.current).toBeUndefined();
    await act(() => vi.advanceTimersByTimeAsync(AT_END_OWN_PROGRESS_MS));
    expect(result.current).toEqual({ position: 9, atStart: false });
  });

  it('keeps the list’s start even without a message that has a section', async () => {
    const { result } = renderHook(() => useReadingPlace(progress));
    await inView('intro', false, true);
    expect(result.current).toEqual({ position: undefined, atStart: true });
    await inView('intro');
    expect(result.current).toBeUndefined();
  });
});
