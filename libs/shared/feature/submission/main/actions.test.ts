import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { API_URL, fakeBackEnd, installClient, json } from '@quorvanta/api/testing/fakeBackEnd';
import { caught } from '@quorvanta/api/testing/caught';
import { NetworkError } from '@quorvanta/api';
import { setTrackingProvider } from '@quorvanta/util';
import { submissionApi } from './endpoints';
import { setSubmissionServices } from './services';
import { plausibilityCheck, previewDeclaration, PREVIEW_CREATED_KEY } from './actions';
import { memoryStorage, readyYear, storeWithYears } from '../testing/fixtures';

const tokens = { accessToken: 'a1', refreshToken: 'r1', userId: 'u1' };
const pdf = { data: 'JVBERi0=', filename: 'Steuererklaerung_2024.pdf' };

let storage: ReturnType<typeof memoryStorage>;
let tracked: [string, unknown][];

beforeEach(async () => {
  await installClient({ tokens });
  storage = memoryStorage();
  tracked = [];
  setTrackingProvider({ handleTrackingEvent: (name, parameters) => void tracked.push([name, parameters]) });
  setSubmissionServices({ api: submissionApi, storage: () => storage });
});

afterEach(() => vi.useRealTimers());

/** Answers validate with `pdfDownloadUrl` and the PDF at any other address. */
const previewBackEnd = (pdfDownloadUrl: string, submitId = 's1') =>
  fakeBackEnd((request) => (request.method === 'POST' ? json(200, { submitId, pdfDownloadUrl }) : json(200, pdf)));

describe('the preview', () => {
  it('validates a task-based year, fetches the PDF where it was told and keeps the pending submit id', async () => {
    const requests = previewBackEnd(`${API_URL}/v2/years/y1/submissions/s1/pdf`);
    const store = storeWithYears([readyYear('y1')]);
    const preview = await store.dispatch(previewDeclaration());
    expect(preview).toEqual({ submitId: 's1', ...pdf });
    expect(requests.map((r) => `${r.method} ${r.path}`)).toEqual([
      'POST v2/years/y1/submissions/validate?authenticated=true&final=true&debug=false',
      'GET v2/years/y1/submissions/s1/pdf?debug=false',
    ]);
    expect(requests[0].options.timeout).toBe(60_000);
    expect(store.getState().submission.pending).toEqual({ y1: 's1' });
  });

  it('validates a legacy year on the version-1 route and keeps the submit id in its bot status too', async () => {
    const requests = previewBackEnd(`${API_URL}/users/u1/declaration?log_id=s2`, 's2');
    const store = storeWithYears([readyYear('b1', { legacy: true })], {
      chat: { bots: { index: { b1: { id: 'b1', botStatus: { status: 'editing' } } }, list: ['b1'] } } as never,
    });
    await store.dispatch(previewDeclaration());
    expect(requests[0].path).toBe('users/u1/validate?authenticated=true&bot_id=b1&final=true&debug=false');
    expect(store.getState().chat.bots.index.b1.botStatus?.submitId).toBe('s2');
  });

  it.each([
    ['the back end itself', `${API_URL}/v2/years/y1/submissions/s1/pdf`, 'Bearer a1'],
    ['another host', 'https://files.example.test/s1.pdf', undefined],
    ['the back end under plain http', API_URL.replace('https:', 'http:') + '/s1.pdf', undefined],
    ['a look-alike host', 'https://api.example.test.evil.test/s1.pdf', undefined],
  ])('sends the bearer token for a PDF on %s only when it is the back end', async (_, address, expected) => {
    const requests = previewBackEnd(address);
    await storeWithYears([readyYear('y1')]).dispatch(previewDeclaration());
    expect(requests[1].url.startsWith(address)).toBe(true);
    expect(requests[1].headers.Authorization).toBe(expected);
  });

  it('sends the tracking event once per installation, whatever the year', async () => {
    previewBackEnd(`${API_URL}/pdf`);
    const store = storeWithYears([readyYear('y1', { version: '7' }), readyYear('y2')]);
    await store.dispatch(previewDeclaration());
    await store.dispatch(previewDeclaration());
    expect(tracked).toEqual([
      ['declaration_preview', { botId: 'y1', yearId: 'y1', basedOn: 'tasks', year: '2024', version: '7' }],
    ]);
    expect(storage.values[PREVIEW_CREATED_KEY]).toBe('1');
  });

  it('fails after 60 seconds without an answer and keeps no submit id', async () => {
    vi.useFakeTimers();
    fakeBackEnd(() => new Promise(() => undefined));
    const store = storeWithYears([readyYear('y1')]);
    const running = caught(store.dispatch(previewDeclaration()));
    await vi.advanceTimersByTimeAsync(59_000);
    expect(store.getState().submission.pending).toEqual({});
    await vi.advanceTimersByTimeAsync(1_000);
    expect(await running).toBeInstanceOf(NetworkError);
    expect(store.getState().submission.pending).toEqual({});
  });

  it.each([
    ['validate is refused', () => json(409, { message: 'Offene Aufgaben: Arbeit' })],
    [
      'the PDF is missing',
      (r: { method: string }) =>
        r.method === 'POST' ? json(200, { submitId: 's9', pdfDownloadUrl: `${API_URL}/x` }) : json(404, {}),
    ],
  ])('keeps the earlier submit id when %s', async (_, reply) => {
    const store = storeWithYears([readyYear('y1')], { submission: { pending: { y1: 's0' }, plausibilityCheck: {} } });
    fakeBackEnd(reply);
    await caught(store.dispatch(previewDeclaration()));
    expect(store.getState().submission.pending).toEqual({ y1: 's0' });
  });

  it('names what is missing: no active year, or a year the back end does not know', async () => {
    const store = storeWithYears([]);
    expect(await caught(store.dispatch(previewDeclaration()))).toEqual(new Error('No active year id found'));
    fakeBackEnd(() => json(404, {}));
    store.dispatch({ type: 'QV/FETCH_YEAR_REQUESTED', payload: { yearId: 'gone' } });
    expect(await caught(store.dispatch(previewDeclaration()))).toEqual(new Error('Year not found'));
  });
});

const issue = {
  title: 'Pendeltage',
  description: 'Mehr Tage als Arbeitstage',
  references: [{ title: 'Arbeit', id: 't1' }],
};

describe('the quick check', () => {
  it.each([
    ['hints and tips', json(200, { hints: [issue], tips: [] }), { status: 'success', hints: [issue], tips: [] }],
    ['hints null', json(200, { hints: null, tips: [issue] }), { status: 'error', hints: [], tips: [] }],
    ['tips null', json(200, { hints: [], tips: null }), { status: 'error', hints: [], tips: [] }],
    [
      'an issue without references',
      json(200, { hints: [{ title: 'x', description: 'y' }], tips: [] }),
      { status: 'error', hints: [], tips: [] },
    ],
    ['a failure', json(500, {}), { status: 'error', hints: [], tips: [] }],
  ])('stores the answer with %s', async (_, answer, expected) => {
    const requests = fakeBackEnd(() => answer);
    const store = storeWithYears([readyYear('y1')]);
    await store.dispatch(plausibilityCheck('y1'));
    expect(requests[0].path).toBe('v2/years/y1/plausibilitycheck?debug=false');
    expect(store.getState().submission.plausibilityCheck.y1).toEqual(expected);
  });

  it('never asks twice while a check is running, and asks again after it ended', async () => {
    let release = () => undefined as void;
    const requests = fakeBackEnd(
      () => new Promise((resolve) => (release = () => resolve(json(200, { hints: [], tips: [] })))),
    );
    const store = storeWithYears([readyYear('y1')]);
    const first = store.dispatch(plausibilityCheck('y1'));
    await vi.waitFor(() => expect(requests.length).toBe(1));
    await store.dispatch(plausibilityCheck('y1'));
    expect(store.getState().submission.plausibilityCheck.y1.status).toBe('pending');
    release();
    await first;
    expect(requests.length).toBe(1);
    fakeBackEnd(() => json(200, { hints: [], tips: [] }));
    await store.dispatch(plausibilityCheck('y1'));
    expect(store.getState().submission.plausibilityCheck.y1.status).toBe('success');
  });
});
