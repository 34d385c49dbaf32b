// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { chatStore } from '@quorvanta/sdk/testing/scriptedChat';
import { setLocale } from '@quorvanta/util';
import { EDIT_FINISH_FAST_MS, EditLoaderCard } from './ChatCards';

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const loader = (fields: object) =>
  ({
    type: 'EditLoader',
    id: 'm7',
    height: 0,
    offset: 0,
    answerCount: 2,
    complete: true,
    last: false,
    ...fields,
  }) as const;

describe('the edit loader', () => {
  it('checks while the replay comes, then offers the replayed answers', async () => {
    const store = await chatStore();
    await setLocale('de');
    const { rerender } = render(<EditLoaderCard item={loader({ complete: false })} />);
    expect(screen.getByText(/Ich überprüfe/)).toBeTruthy();
    rerender(<EditLoaderCard item={loader({})} />);
    const toggle = screen.getByRole('button', { name: /2 Antworten/ });
    fireEvent.click(toggle);
    expect(store.getState().chat.openEditMessages).toEqual({ m7: true });
    fireEvent.click(toggle);
    expect(store.getState().chat.openEditMessages).toEqual({});
  });

  it('finishes the edit once the last loader has played, the fast way after the last answer', async () => {
    const store = await chatStore();
    await setLocale('de');
    store.dispatch({ type: 'QV/EDIT_MESSAGE_STARTED', payload: { fast: true } });
    vi.useFakeTimers();
    render(<EditLoaderCard item={loader({ last: true, editingFast: true })} />);
    expect(store.getState().chat.editingFast).toBe(true);
    await act(async () => void (await vi.advanceTimersByTimeAsync(EDIT_FINISH_FAST_MS)));
    expect(store.getState().chat.editingFast).toBeUndefined();
  });
});
