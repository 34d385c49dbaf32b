// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { act, renderHook } from '@testing-library/react';
import { fakeBackEnd, installClient, json } from '@quorvanta/api/testing/fakeBackEnd';
import { installTexts } from '@quorvanta/api/modules/testTexts';
import type { BotRequest } from '@quorvanta/feature/chat';
import { createRootStore } from '@quorvanta/feature/store';
import { yearsActions } from '@quorvanta/feature/years';
import { setStore } from '@quorvanta/util';
import { useMessageSubmit } from './useMessageSubmit';

const messages = [
  { id: 'q', timestamp: '', role: 'bot', message: { type: 'text', text: '?' }, request: { type: 'number' } },
];

let posts: unknown[];
beforeEach(async () => {
  await installClient({ tokens: { accessToken: 'a', refreshToken: 'r', userId: 'u1' } });
  installTexts('de');
  posts = [];
  fakeBackEnd((request) => {
    if (request.method === 'POST') posts.push(JSON.parse(String(request.body)));
    return json(200, { messages: request.method === 'GET' ? messages : [], refund: 0, progress: 0 });
  });
  const store = createRootStore();
  setStore(store);
  await store.dispatch(yearsActions.fetchTaskMessages({ yearId: 'y1', taskId: 't1' }));
});

function bind(request: BotRequest) {
  return renderHook(({ r }) => useMessageSubmit(r, undefined, 'y1', 't1'), { initialProps: { r: request } });
}

describe('binding an input to the send of its question', () => {
  const request: BotRequest = { type: 'number', messageId: 'q' };

  it('sends a question at most once', async () => {
    const { result } = bind(request);
    act(() => result.current.setValue('12'));
    let first = false;
    let second = true;
    await act(async () => {
      first = await result.current.submit();
      second = await result.current.submit();
    });
    expect([first, second]).toEqual([true, false]);
    await expect.poll(() => posts).toHaveLength(1);
    expect(result.current.submitted).toBe(true);
  });

  it('does not send while the input reports errors or its server check fails', async () => {
    const { result } = bind(request);
    act(() => {
      result.current.setValue('12');
      result.current.setErrors(['Zu groß']);
    });
    expect(await result.current.submit()).toBe(false);
    act(() => {
      result.current.setErrors(undefined);
      result.current.setPendingValidation(Promise.resolve({ valid: false, errors: ['Gibt es nicht'] }));
    });
    expect(await result.current.submit()).toBe(false);
    expect(posts).toEqual([]);
  });

  it('lets a value refused by the shape check be answered again', async () => {
    const { result } = bind(request);
    act(() => result.current.setValue('zwölf'));
    await act(async () => void (await result.current.submit()));
    await new Promise((resolve) => setTimeout(resolve, 0));
    act(() => result.current.setValue('12'));
    let again = false;
    await act(async () => {
      again = await result.current.submit();
    });
    expect(again).toBe(true);
    await expect.poll(() => posts).toHaveLength(1);
  });

  it('starts afresh for a new question, dropping what the old one was told', async () => {
    const { result, rerender } = bind(request);
    const oldSetValue = result.current.setValue;
    act(() => result.current.setValue('12'));
    await act(async () => void (await result.current.submit()));
    await expect.poll(() => posts).toHaveLength(1);
    rerender({ r: { type: 'number', messageId: 'q2' } });
    expect(result.current.submitted).toBe(false);
    act(() => oldSetValue('99'));
    // The new question has no value yet: its send is refused by the shape check, nothing is posted.
    await act(async () => void (await result.current.submit()));
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(posts).toHaveLength(1);
  });
});
