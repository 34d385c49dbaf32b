import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeBackEnd, installClient, json, type Reply } from '@quorvanta/api/testing/fakeBackEnd';
import type { HttpResponse } from '@quorvanta/util';
import { createRootStore } from '@quorvanta/feature/store';
import { fetchMessageInfo, fetchYear, fetchYears, restartYear } from './actions';
import { year, task } from '../testing/fixtures';
import { yearsInitialState } from '../state/yearsState';

const tokens = { accessToken: 'a1', refreshToken: 'r1', userId: 'u1' };

/** A store whose profile slice holds a user in the given account state ("" signed out, "temporary" anonymous). */
const storeFor = (accountState: string) =>
  createRootStore({ preloadedState: { user: { user: { state: accountState } } } as never });

/** Replies that wait until released, so that calls can overlap. */
function heldReplies(answer: () => HttpResponse) {
  const waiting: (() => void)[] = [];
  const reply: Reply = () => new Promise((resolve) => waiting.push(() => resolve(answer())));
  return { reply, releaseAll: () => waiting.splice(0).forEach((release) => release()) };
}

const twoYears = { years: [year('a', { year: 2023 }), year('b')], activeYearId: 'b' };
const oneYear = { years: [year('intro')], activeYearId: 'intro' };

beforeEach(() => installClient({ tokens }));

describe('loading the years list', () => {
  it('shares one request between overlapping equal calls and sends the variants flag', async () => {
    const held = heldReplies(() => json(200, twoYears));
    const requests = fakeBackEnd(held.reply);
    const store = storeFor('active');
    const first = store.dispatch(fetchYears(true));
    const second = store.dispatch(fetchYears(true));
    const other = store.dispatch(fetchYears(false));
    await new Promise((resolve) => setTimeout(resolve, 10));
    expect(requests.map((r) => r.path)).toEqual([
      'v2/years?include_variants=true&debug=false',
      'v2/years?include_variants=false&debug=false',
    ]);
    expect(store.getState().years.fetchingYears).toBe('requested');
    held.releaseAll();
    expect(await first).toBe(await second);
    await other;
    expect(store.getState().years).toMatchObject({ yearIds: ['a', 'b'], activeYearId: 'b', fetchingYears: 'done' });

    // A finished request is not reused.
    const later = fakeBackEnd(() => json(200, twoYears));
    await store.dispatch(fetchYears(true));
    expect(later.length).toBe(1);
  });

  it.each([
    ['one year while signed in', 'active', oneYear],
    ['several years while anonymous', 'temporary', twoYears],
    ['several years while signed out', '', twoYears],
  ])('drops %s and settles the request state again', async (_, accountState, answer) => {
    fakeBackEnd(() => json(200, answer));
    const store = storeFor(accountState);
    const seen: string[] = [];
    store.subscribe(() => seen.push(store.getState().years.fetchingYears));
    await store.dispatch(fetchYears(false));
    expect(store.getState().years).toMatchObject({ yearIds: [], fetchingYears: 'none' });
    expect(seen).toContain('requested');
  });

  it('accepts the introductory year of an anonymous user', async () => {
    fakeBackEnd(() => json(200, oneYear));
    const store = storeFor('temporary');
    await store.dispatch(fetchYears(false));
    expect(store.getState().years).toMatchObject({ yearIds: ['intro'], activeYearId: 'intro' });
  });

  it('reports a failure to the caller and keeps the stored years', async () => {
    fakeBackEnd(() => json(200, twoYears));
    const store = storeFor('active');
    await store.dispatch(fetchYears(false));
    fakeBackEnd(() => json(500, { error: { message: 'kaputt' } }));
    await expect(store.dispatch(fetchYears(false))).rejects.toBe(500);
    expect(store.getState().years).toMatchObject({ yearIds: ['a', 'b'], fetchingYears: 'failed' });
  });
});

describe('loading one year', () => {
  const answer = () => json(200, { year: { ...year('a'), tasks: [{ ...task('t1'), stickerConfig: '{}' }] } });

  it('makes it active at once, shares overlapping calls whatever their option, and repairs the artwork', async () => {
    const artworkComplaint = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const held = heldReplies(answer);
    const requests = fakeBackEnd(held.reply);
    const store = storeFor('active');
    const first = store.dispatch(fetchYear('a', { context: 'task' }));
    const second = store.dispatch(fetchYear('a'));
    expect(store.getState().years.activeYearId).toBe('a');
    await new Promise((resolve) => setTimeout(resolve, 10));
    held.releaseAll();
    await Promise.all([first, second]);
    expect(requests.map((r) => r.path)).toEqual(['v2/years/a?debug=false']);
    expect(store.getState().years.yearIndex.a.taskIndex.t1.task?.stickerConfig.mini.empty.source).toBe(
      '/app/stickers/bot/ministicker-background.svg',
    );
    expect(artworkComplaint).toHaveBeenCalledOnce();

    const later = fakeBackEnd(answer);
    await store.dispatch(fetchYear('a'));
    expect(later.length).toBe(1);
    artworkComplaint.mockRestore();
  });

  it('keeps the active year and dispatches nothing further when loading fails', async () => {
    fakeBackEnd(() => json(404, { error: { message: 'gibt es nicht' } }));
    const store = storeFor('active');
    const types: string[] = [];
    const unsubscribe = store.subscribe(() => types.push(store.getState().years.activeYearId ?? ''));
    await expect(store.dispatch(fetchYear('x'))).rejects.toBeDefined();
    unsubscribe();
    expect(store.getState().years.activeYearId).toBe('x');
    expect(types).toEqual(['x']);
  });

  it('restarts a year and dispatches the new tasks; a failure changes nothing', async () => {
    const requests = fakeBackEnd(() => json(200, { tasks: [task('t1')], refund: 0, status: 'open', metadata: {} }));
    const store = storeFor('active');
    await store.dispatch(restartYear('a b'));
    expect(requests[0]).toMatchObject({ method: 'DELETE', path: 'v2/years/a%20b?debug=false' });
    expect(store.getState().years.yearIndex['a b'].taskIds).toEqual(['t1']);

    fakeBackEnd(() => json(409, {}));
    const before = store.getState().years;
    await expect(store.dispatch(restartYear('a b'))).rejects.toBeDefined();
    expect(store.getState().years).toBe(before);
  });
});

describe('help texts of task messages', () => {
  it('loads the help of a message with helpId and stores it; without helpId nothing is asked', async () => {
    const info = { heading: 'Werbungskosten', text: 'Kosten für den Beruf' };
    const requests = fakeBackEnd(() => json(200, { help: info }));
    const m1 = { id: 'm1', role: 'bot', timestamp: '', message: { type: 'text', helpId: 'wk' } };
    const m2 = { id: 'm2', role: 'bot', timestamp: '', message: { type: 'text' } };
    // Messages enter a task through the message responses; here the store starts with them.
    const task = { messageIds: ['m1', 'm2'], messageIndex: { m1, m2 } };
    const store = createRootStore({
      preloadedState: {
        years: { ...yearsInitialState, yearIndex: { y: { taskIds: ['t'], taskIndex: { t: task } } } },
      } as never,
    });

    expect(await store.dispatch(fetchMessageInfo('y', 't', 'm2'))).toBeUndefined();
    expect(await store.dispatch(fetchMessageInfo('y', 't', 'unknown'))).toBeUndefined();
    expect(requests).toEqual([]);
    expect(await store.dispatch(fetchMessageInfo('y', 't', 'm1'))).toEqual(info);
    expect(requests.map((r) => r.path)).toEqual(['help/wk?debug=false']);
    expect(store.getState().years.yearIndex.y.taskIndex.t.messageIndex.m1.message?.info).toEqual(info);
  });
});
