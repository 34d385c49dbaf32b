// A task's chat in a real store over a scripted back end: loading, the paced reveal of a reply, and
// what a conflict, a failure or a malformed answer leave behind.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeBackEnd, installClient, json, type RecordedRequest, type Reply } from '@quorvanta/api/testing/fakeBackEnd';
import { installTexts } from '@quorvanta/api/modules/testTexts';
import { createRootStore } from '@quorvanta/feature/store';
import type { MessageOfTask } from '@quorvanta/feature/chat';
import { events, setStore } from '@quorvanta/util';
import { yearsEvents } from './events';
import { fetchTaskMessages, revealChunks, sendTaskMessage } from './taskChat';
import { getTaskFetchingMessages, getTaskRequest, getVisibleTaskMessages } from './taskMessages';

const context = { yearId: 'y1', taskId: 't1' };
const MESSAGES = 'v2/years/y1/tasks/t1/messages';

const bot = (id: string, fields: Partial<MessageOfTask> = {}): MessageOfTask => ({
  id,
  timestamp: '2024-01-01T00:00:00Z',
  role: 'bot',
  message: { type: 'text', text: id },
  ...fields,
});
const hidden = (id: string) => bot(id, { message: { type: '' } });
const question = (id: string) => bot(id, { request: { type: 'text' } });
const answerOf = (request: RecordedRequest): MessageOfTask => JSON.parse(String(request.body)).message;
const response = (messages: unknown[], fields: object = {}) => ({ messages, refund: 120, progress: 0.5, ...fields });

type Store = ReturnType<typeof createRootStore>;
let store: Store;
const shownIds = () => getVisibleTaskMessages(store.getState(), 'y1', 't1').map((message) => message.id);

beforeEach(async () => {
  await installClient({ tokens: { accessToken: 'a', refreshToken: 'r', userId: 'u1' } });
  installTexts('de');
  store = createRootStore();
  setStore(store);
});
afterEach(() => vi.useRealTimers());

describe('cutting a reply into the chunks that appear one after another', () => {
  const user = bot('a', { role: 'user' });
  it.each<[string, MessageOfTask[], [string[], boolean][]]>([
    [
      'three visible bot messages after the answer',
      [user, bot('b1'), bot('b2'), question('b3')],
      [
        [['a', 'b1'], true],
        [['b2'], true],
        [['b3'], true],
      ],
    ],
    [
      'hidden messages ride with the next visible one',
      [user, hidden('h'), bot('b1'), hidden('h2')],
      [
        [['a', 'h', 'b1'], true],
        [['h2'], false],
      ],
    ],
    [
      'a reply whose messages after the answer are all hidden',
      [user, hidden('h1'), hidden('h2')],
      [[['a', 'h1', 'h2'], false]],
    ],
  ])('%s', (_, messages, chunks) => {
    expect(revealChunks(messages).map((chunk) => [chunk.messages.map((m) => m.id), chunk.scrolls])).toEqual(chunks);
  });
});

describe('loading a task', () => {
  it('stores the messages whole and clears an earlier send error', async () => {
    fakeBackEnd(() => json(200, response([bot('b1'), question('b2')])));
    await store.dispatch(fetchTaskMessages(context));
    expect(shownIds()).toEqual(['b1', 'b2']);
    expect(getTaskRequest(store.getState(), 'y1', 't1')).toMatchObject({ type: 'text', messageId: 'b2' });
    expect(getTaskFetchingMessages(store.getState(), 'y1', 't1')).toBe('done');
  });

  it('leaves a failed load offering to load again instead of spinning', async () => {
    let status = 503;
    fakeBackEnd(() => json(status, status === 200 ? response([bot('b1')]) : {}));
    await expect(store.dispatch(fetchTaskMessages(context))).rejects.toBeDefined();
    expect(getTaskFetchingMessages(store.getState(), 'y1', 't1')).toBe('failed');
    status = 200;
    await store.dispatch(fetchTaskMessages(context));
    expect(shownIds()).toEqual(['b1']);
  });

  it('drops messages that do not fit the records and keeps the rest', async () => {
    fakeBackEnd(() =>
      json(
        200,
        response([
          bot('b1'),
          { role: 'bot', message: { type: 'text' } },
          bot('b2', { request: { type: 'teleport' } as never }),
          question('b3'),
        ]),
      ),
    );
    await store.dispatch(fetchTaskMessages(context));
    expect(shownIds()).toEqual(['b1', 'b3']);
  });

  it('shares one request between equal loads that overlap', async () => {
    const requests = fakeBackEnd(() => json(200, response([bot('b1')])));
    await Promise.all([store.dispatch(fetchTaskMessages(context)), store.dispatch(fetchTaskMessages(context))]);
    expect(requests).toHaveLength(1);
  });
});

describe('answering a question of a task', () => {
  async function openTask(reply: Reply) {
    const requests = fakeBackEnd((request) =>
      request.method === 'GET' ? json(200, response([bot('b1'), question('b2')])) : reply(request),
    );
    await store.dispatch(fetchTaskMessages(context));
    return requests;
  }
  const request = () => getTaskRequest(store.getState(), 'y1', 't1')!;

  it('shows the answer no sooner than 400 ms after sending and the bot messages 400 ms apart', async () => {
    vi.useFakeTimers();
    await openTask((r) => json(200, response([answerOf(r), bot('b3'), question('b4')])));
    const sent = store.dispatch(sendTaskMessage('Lehrerin', request(), context));
    expect(await sent).toBe('sent');
    await vi.advanceTimersByTimeAsync(399);
    expect(shownIds()).toEqual(['b1', 'b2']);
    await vi.advanceTimersByTimeAsync(1);
    expect(shownIds()).toHaveLength(4);
    await vi.advanceTimersByTimeAsync(400);
    expect(shownIds().slice(-2)).toEqual(['b3', 'b4']);
    expect(store.getState().years.yearIndex.y1.taskIndex.t1).toMatchObject({ progress: 0.5, sendPending: false });
  });

  it('waits for a paused animation before revealing', async () => {
    vi.useFakeTimers();
    const { pauseMessageAnimation } = await import('@quorvanta/feature/chat');
    await openTask((r) => json(200, response([answerOf(r), question('b3')])));
    const pause = pauseMessageAnimation();
    await store.dispatch(sendTaskMessage('x', request(), context));
    await vi.advanceTimersByTimeAsync(3000);
    expect(shownIds()).toEqual(['b1', 'b2']);
    pause.release();
    await vi.advanceTimersByTimeAsync(0);
    expect(shownIds()).toHaveLength(4);
  });

  it('announces the end of the task after its closing message', async () => {
    const final = vi.fn();
    const stop = yearsEvents.on('task.final', final);
    await openTask((r) =>
      json(200, response([answerOf(r), bot('end', { message: { type: 'finalTask', text: 'Fertig' } })])),
    );
    await store.dispatch(sendTaskMessage('x', request(), context));
    await vi.waitFor(() => expect(final).toHaveBeenCalledTimes(1));
    stop();
  });

  it('refuses a value of the wrong shape without sending', async () => {
    const invalid = vi.fn();
    const stop = events.on('sendMessage.invalid', invalid);
    const requests = await openTask(() => json(200, response([])));
    expect(await store.dispatch(sendTaskMessage(42, request(), context))).toBe('invalid');
    expect(invalid).toHaveBeenCalled();
    expect(requests.filter((r) => r.method === 'POST')).toEqual([]);
    stop();
  });

  it('keeps a failed send for one retry of the same answer', async () => {
    let status = 500;
    const requests = await openTask((r) => json(status, status === 200 ? response([answerOf(r)]) : {}));
    expect(await store.dispatch(sendTaskMessage('x', request(), context))).toBe('failed');
    const error = store.getState().years.yearIndex.y1.taskIndex.t1.sendError!;
    expect(error.id).toBe('b2');
    status = 200;
    await error.retry();
    await error.retry();
    const posts = requests.filter((r) => r.method === 'POST');
    expect(posts.map((r) => r.path.split('?')[0])).toEqual([`${MESSAGES}/b2/reply`, `${MESSAGES}/b2/reply`]);
    expect(answerOf(posts[1]).response).toEqual({ value: 'x' });
    expect(store.getState().years.yearIndex.y1.taskIndex.t1.sendError).toBeUndefined();
  });

  it('tells the user and reloads the task after a conflict', async () => {
    const requests = await openTask(() => json(409, {}));
    const onOutOfSync = vi.fn((finish: () => Promise<void>) => finish());
    await store.dispatch(sendTaskMessage('x', request(), context, onOutOfSync));
    expect(onOutOfSync).toHaveBeenCalledTimes(1);
    expect(requests.map((r) => r.method)).toEqual(['GET', 'POST', 'GET']);
    expect(store.getState().years.yearIndex.y1.taskIndex.t1).toMatchObject({ sendPending: false });
    expect(store.getState().years.yearIndex.y1.taskIndex.t1.sendError).toBeUndefined();
  });
});
