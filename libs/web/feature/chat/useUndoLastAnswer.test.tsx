// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { act, cleanup, renderHook } from '@testing-library/react';
import { fakeBackEnd, installClient, json, type RecordedRequest } from '@quorvanta/api/testing/fakeBackEnd';
import { createRootStore } from '@quorvanta/feature/store';
import { yearsActions } from '@quorvanta/feature/years';
import { events, setLocale, setStore } from '@quorvanta/util';
import type { AlertProps } from '@quorvanta/web-util';
import { useUndoLastAnswer } from './useUndoLastAnswer';

afterEach(cleanup);

async function taskWithAnswer() {
  await installClient({ tokens: { accessToken: 'a', refreshToken: 'r', userId: 'u1' } });
  await setLocale('de');
  const requests: RecordedRequest[] = [];
  const messages = [
    { id: 'q', timestamp: '', role: 'bot', message: { type: 'text', text: '?' }, request: { type: 'text' } },
    {
      id: 'a',
      timestamp: '',
      role: 'user',
      message: { type: 'text', text: 'Lehrerin' },
      response: { value: 'Lehrerin' },
    },
  ];
  fakeBackEnd((request) => {
    requests.push(request);
    return json(200, { messages, refund: 0, progress: 0 });
  });
  const store = createRootStore();
  setStore(store);
  store.dispatch(yearsActions.updateTaskContext({ yearId: 'y1', taskId: 't1' }));
  await store.dispatch(yearsActions.fetchTaskMessages({ yearId: 'y1', taskId: 't1' }));
  return requests;
}

describe('the undo key of the chat', () => {
  it('asks before it deletes the last answer', async () => {
    const requests = await taskWithAnswer();
    const alerts: AlertProps[] = [];
    const stop = events.on('alert.open', (alert) => void alerts.push(alert as AlertProps));
    renderHook(() => useUndoLastAnswer(true));
    act(() => void window.dispatchEvent(new KeyboardEvent('keydown', { key: 'z', ctrlKey: true })));
    expect(alerts).toHaveLength(1);
    expect(requests.some((r) => r.method === 'DELETE')).toBe(false);
    await act(async () => alerts[0].onSubmit?.());
    await expect
      .poll(() => requests.filter((r) => r.method === 'DELETE').map((r) => r.path.split('?')[0]))
      .toEqual(['v2/years/y1/tasks/t1/messages/a']);
    stop();
  });

  it('leaves the key to a text field that has the focus', async () => {
    await taskWithAnswer();
    const alerts: unknown[] = [];
    const stop = events.on('alert.open', (alert) => void alerts.push(alert));
    renderHook(() => useUndoLastAnswer(true));
    const field = document.createElement('input');
    document.body.append(field);
    act(() => void field.dispatchEvent(new KeyboardEvent('keydown', { key: 'z', ctrlKey: true, bubbles: true })));
    expect(alerts).toEqual([]);
    field.remove();
    stop();
  });
});
