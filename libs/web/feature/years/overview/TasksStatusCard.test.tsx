// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, renderHook } from '@testing-library/react';
import { setLocale, setStore, type HttpResponse } from '@quorvanta/util';
import { fakeBackEnd, installClient, json } from '@quorvanta/api/testing/fakeBackEnd';
import { createRootStore } from '@quorvanta/feature/store';
import {
  DEFAULT_STICKER_CONFIG,
  fetchYearSucceeded,
  yearsSelectors,
  type TaskOfYear,
  type Year,
} from '@quorvanta/feature/years';
import { useCancelEdit, useYearActionStatusInfo } from './TasksStatusCard';

const task = (id: string, fields: Partial<TaskOfYear> = {}): TaskOfYear => ({
  id,
  title: id === 'work' ? 'Arbeit' : id,
  description: '',
  status: 'done',
  priority: 'required',
  stickerConfig: DEFAULT_STICKER_CONFIG,
  ...fields,
});

let store: ReturnType<typeof createRootStore>;
beforeEach(async () => {
  await installClient({ tokens: { accessToken: 'a', refreshToken: 'r', userId: 'u1' } });
  store = createRootStore();
  setStore(store);
  await setLocale('de');
});

describe('the status card of a year whose tasks need another look', () => {
  it.each([
    ['names the task whose edit caused it', 'work', '✏️ Deine Bearbeitung in **"Arbeit"** hatte Auswirkungen'],
    // After a reload the origin is no longer known: no empty name in quotes.
    ['says so without a name when that task is unknown', undefined, '✏️ Eine Bearbeitung hatte Auswirkungen'],
  ])('%s', (_, origin, start) => {
    store.dispatch(
      fetchYearSucceeded({
        year: {
          id: 'y1',
          year: 2024,
          title: '2024',
          status: 'editing',
          scope: 'production',
          refund: 0,
          metadata: origin ? { revalidationOrigin: origin } : undefined,
          tasks: [task('work'), task('children', { needsRevalidation: true })],
        },
      }),
    );
    const { result } = renderHook(() => useYearActionStatusInfo('y1'));
    expect(result.current.status).toBe('revalidation');
    expect(result.current.description).toContain(start);
  });
});

afterEach(cleanup);

describe('cancelling the running edit from the status card', () => {
  const editing = (inEditMode: boolean): Year => ({
    id: 'y1',
    year: 2024,
    title: '2024',
    status: 'editing',
    scope: 'production',
    refund: 0,
    tasks: [task('work', { inEditMode }), task('children', { status: 'open' })],
  });

  it.each([
    ['drops the edit when the back end agrees', json(200, { year: editing(false) }), 'inProgress'],
    ['leaves the edit as it was when the back end fails', json(500, { message: 'down' }), 'edit'],
  ])('%s', async (_, reply, after) => {
    store.dispatch(fetchYearSucceeded({ year: editing(true) }));
    let answer: (value: HttpResponse) => void = () => undefined;
    // The abort waits for the test; the edited task's messages load again afterwards.
    const requests = fakeBackEnd((request) =>
      request.path.includes('/abort')
        ? new Promise<HttpResponse>((resolve) => (answer = resolve))
        : json(200, { messages: [], refund: 0, progress: 0 }),
    );
    const { result } = renderHook(() => useCancelEdit('y1'));
    let done: Promise<void> = Promise.resolve();
    act(() => {
      done = result.current.cancel();
    });
    expect(result.current.pending).toBe(true);
    await vi.waitFor(() => expect(requests).toHaveLength(1));
    await act(async () => {
      answer(reply);
      await done;
    });
    expect(result.current.pending).toBe(false);
    expect(requests[0].path).toMatch(/y1\/abort/);
    expect(yearsSelectors.getYearActionStatus(store.getState(), 'y1')).toBe(after);
  });
});
