// The legacy chat engine in a real store over a scripted back end: paging through a long history,
// the paced display queue and sending answers.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { Api } from '@quorvanta/api';
import { json } from '@quorvanta/api/testing/fakeBackEnd';
import { getRequestHandler, setRequestHandler } from '@quorvanta/util';
import { pauseMessageAnimation, type Message } from '@quorvanta/feature/chat';
import { installDisplayQueue } from './main/displayQueue';
import { legacyChatActions, legacyChatSelectors } from './index';
import { BOT_ID, chatMessage, chatStore, history, scriptedChat, USER_ID } from './testing/scriptedChat';

type Store = Awaited<ReturnType<typeof chatStore>>;

const { switchBot, fetchMessages, displayMessageInChat, sendLegacyMessage } = legacyChatActions;

const range = (from: number, to: number) => Array.from({ length: to - from + 1 }, (_, i) => `m${from + i}`);
const listsOf = (store: Store) => store.getState().chat.messages.lists;

let store: Store;
let stopQueue: () => void;

beforeEach(async () => {
  store = await chatStore();
  stopQueue = installDisplayQueue(store);
});
afterEach(() => {
  stopQueue();
  vi.useRealTimers();
});

describe('paging through a history of 200 messages', () => {
  it('loads around a message in the middle, before and after it, and joins the chunks without duplicates', async () => {
    const requests = scriptedChat(history(200));
    await store.dispatch(switchBot(BOT_ID));
    expect(listsOf(store)).toEqual([range(180, 199)]);
    expect(store.getState().chat.complete).toBe(false);

    await store.dispatch(displayMessageInChat('m100'));
    expect(listsOf(store)).toEqual([range(90, 110), range(180, 199)]);
    expect(store.getState().chat.messages.listIndex).toBe(0);
    expect(store.getState().chat.fetchingAround).toBeUndefined();

    await store.dispatch(fetchMessages({ before: 'm90' }));
    await store.dispatch(fetchMessages({ after: 'm110' }));
    expect(listsOf(store)).toEqual([range(70, 130), range(180, 199)]);

    for (const after of ['m130', 'm150', 'm170']) await store.dispatch(fetchMessages({ after }));
    expect(listsOf(store)).toEqual([range(70, 199)]);
    expect(store.getState().chat.messages.listIndex).toBe(0);
    expect(Object.keys(store.getState().chat.messages.index)).toHaveLength(130);

    for (const before of ['m70', 'm50', 'm30', 'm10']) await store.dispatch(fetchMessages({ before }));
    expect(listsOf(store)).toEqual([range(0, 199)]);
    expect(store.getState().chat.complete).toBe(true);
    const sent = requests.length;
    await store.dispatch(fetchMessages({ before: 'm0' }));
    expect(requests).toHaveLength(sent);
  });

  it('ends a request whose page holds no messages without leaving a loader', async () => {
    scriptedChat(history(30));
    await store.dispatch(switchBot(BOT_ID));
    await store.dispatch(fetchMessages({ after: 'm29' }));
    expect(store.getState().chat).toMatchObject({ fetching: false, fetchingAfter: false });
    expect(listsOf(store)).toEqual([range(10, 29)]);
  });

  it('switches to a loaded chunk instead of asking when a jump target is well covered', async () => {
    const requests = scriptedChat(history(200));
    await store.dispatch(switchBot(BOT_ID));
    await store.dispatch(displayMessageInChat('m100'));
    store.dispatch({ type: 'QV/CHAT_DISPLAY_END' });
    const sent = requests.length;
    await store.dispatch(fetchMessages({ around: 'm100' }));
    expect(requests).toHaveLength(sent);
    expect(store.getState().chat.messages.listIndex).toBe(0);
  });

  it('offers to load a failed direction again and clears the mark when it works', async () => {
    scriptedChat(history(60));
    await store.dispatch(switchBot(BOT_ID));
    const answer = getRequestHandler();
    let fail = true;
    setRequestHandler((url, options) => (fail ? Promise.resolve(json(500, {})) : answer(url, options)));

    await store.dispatch(fetchMessages({ before: 'm40' }));
    expect(store.getState().chat).toMatchObject({ fetching: false, fetchingBefore: false, fetchingBeforeFailed: true });
    fail = false;
    await store.dispatch(fetchMessages({ before: 'm40' }));
    expect(store.getState().chat).toMatchObject({ fetchingBefore: false, fetchingBeforeFailed: false });
    expect(listsOf(store)).toEqual([range(20, 59)]);
  });
});

/** Messages the display queue has shown so far, in order. */
const shown = (store: Store) => listsOf(store).at(-1)!;

describe('the display queue', () => {
  beforeEach(() => {
    vi.useFakeTimers({ now: Date.UTC(2024, 5, 1) });
    scriptedChat([]);
  });

  it('reveals visible bot messages 400 ms apart', async () => {
    await Api.emitMessages([chatMessage(1), chatMessage(2), chatMessage(3)]);
    await vi.advanceTimersByTimeAsync(0);
    expect(shown(store)).toEqual(['m1']);
    await vi.advanceTimersByTimeAsync(399);
    expect(shown(store)).toEqual(['m1']);
    await vi.advanceTimersByTimeAsync(1);
    expect(shown(store)).toEqual(['m1', 'm2']);
    await vi.advanceTimersByTimeAsync(400);
    expect(shown(store)).toEqual(['m1', 'm2', 'm3']);
  });

  it('shows an answer at once together with a hidden bot message after it, the next bubble 400 ms later', async () => {
    await Api.emitMessages([chatMessage(1)]);
    await vi.advanceTimersByTimeAsync(0);
    await Api.emitMessages([chatMessage(2, {}, true), chatMessage(3, { message: { type: '' } }), chatMessage(4)]);
    await vi.advanceTimersByTimeAsync(0);
    expect(shown(store)).toEqual(['m1', 'm2', 'm3']);
    await vi.advanceTimersByTimeAsync(400);
    expect(shown(store)).toEqual(['m1', 'm2', 'm3', 'm4']);
  });

  it('shows a replay of several answers in one step', async () => {
    await Api.emitMessages([chatMessage(1, {}, true), chatMessage(2), chatMessage(3, {}, true), chatMessage(4)]);
    await vi.advanceTimersByTimeAsync(0);
    expect(shown(store)).toEqual(['m1', 'm2', 'm3', 'm4']);
  });

  it('holds messages while an animation pauses them and drains the queue when it is released', async () => {
    const pause = pauseMessageAnimation();
    await Api.emitMessages([chatMessage(1), chatMessage(2)]);
    await vi.advanceTimersByTimeAsync(5000);
    expect(shown(store)).toEqual([]);
    expect(store.getState().chat.messagesQueue).toHaveLength(2);
    pause.release();
    await vi.advanceTimersByTimeAsync(400);
    expect(shown(store)).toEqual(['m1', 'm2']);
  });

  it('drops what is queued when the bot is switched', async () => {
    await Api.emitMessages([chatMessage(1), chatMessage(2)]);
    await vi.advanceTimersByTimeAsync(0);
    store.dispatch({ type: 'QV/SWITCH_BOT', payload: { botId: 'other' } });
    await vi.advanceTimersByTimeAsync(1000);
    expect(shown(store)).toEqual([]);
  });
});

const question = (i: number, responseId: string): Message =>
  chatMessage(i, { request: { type: 'text', responseId }, message: { type: 'text', text: `Frage ${i}` } });

describe('sending an answer', () => {
  const posted = (requests: { method: string; body: unknown }[]) =>
    requests.filter((r) => r.method === 'POST').map((r) => JSON.parse(String(r.body)).message as Message);

  async function openChat(messages: Message[], other: Parameters<typeof scriptedChat>[1]) {
    const requests = scriptedChat(messages, other);
    await store.dispatch(switchBot(BOT_ID));
    return requests;
  }

  it('posts the answer with its responseId and shows it with the reply', async () => {
    const reply = question(3, 'r3');
    const requests = await openChat([chatMessage(1), question(2, 'r2')], async (request) =>
      json(200, { messages: [JSON.parse(String(request.body)).message, reply] }),
    );
    const request = legacyChatSelectors.getRequest(store.getState())!;
    expect(request).toMatchObject({ responseId: 'r2', messageId: 'm2' });
    expect(await store.dispatch(sendLegacyMessage('Lehrerin', request))).toBe('sent');
    expect(posted(requests)).toEqual([
      expect.objectContaining({ from: USER_ID, to: 'bot', response: { id: 'r2', value: 'Lehrerin' } }),
    ]);
    await vi.waitFor(() => expect(shown(store)).toHaveLength(4));
    expect(store.getState().chat.answerPendingId).toBeUndefined();
    expect(legacyChatSelectors.getRequest(store.getState())).toMatchObject({ responseId: 'r3' });
  });

  it('does not post an answer to a question the user already answered', async () => {
    const answered = chatMessage(3, { response: { id: 'r2', value: 'x' } }, true);
    const requests = await openChat([question(2, 'r2'), answered], () => json(200, { messages: [] }));
    expect(await store.dispatch(sendLegacyMessage('Lehrerin', { type: 'text', responseId: 'r2' }))).toBe('skipped');
    expect(posted(requests)).toEqual([]);
  });

  it('keeps a failed send for one retry', async () => {
    let status = 503;
    const requests = await openChat([question(2, 'r2')], () => json(status, { messages: [] }));
    const request = legacyChatSelectors.getRequest(store.getState())!;
    expect(await store.dispatch(sendLegacyMessage('Lehrerin', request))).toBe('failed');
    const error = store.getState().chat.answerError!;
    expect(error.id).toBe('m2');
    status = 200;
    await error.retry();
    await error.retry();
    expect(posted(requests)).toHaveLength(2);
    expect(store.getState().chat.answerError).toBeUndefined();
  });

  it('shows the newest page after a conflict when it continues the chat without a gap', async () => {
    const messages = [chatMessage(1), question(2, 'r2')];
    const onOutOfSync = vi.fn();
    await openChat(messages, () => json(409, {}));
    // Another device answered meanwhile.
    messages.push(chatMessage(3, { response: { id: 'r2', value: 'x' } }, true), question(4, 'r4'));
    const request = legacyChatSelectors.getRequest(store.getState())!;
    expect(await store.dispatch(sendLegacyMessage('Lehrerin', request, onOutOfSync))).toBe('sent');
    await vi.waitFor(() => expect(shown(store)).toEqual(['m1', 'm2', 'm3', 'm4']));
    expect(onOutOfSync).not.toHaveBeenCalled();
  });

  it('reloads the whole chat after telling the user when the newest page leaves a gap', async () => {
    const messages = history(40);
    messages.push(question(40, 'r40'));
    await openChat(messages, () => json(409, {}));
    messages.push(...Array.from({ length: 25 }, (_, i) => chatMessage(41 + i)));
    const onOutOfSync = vi.fn();
    const request = legacyChatSelectors.getRequest(store.getState())!;
    await store.dispatch(sendLegacyMessage('Lehrerin', request, onOutOfSync));
    expect(onOutOfSync).toHaveBeenCalledTimes(1);
    expect(listsOf(store)).toEqual([range(46, 65)]);
  });
});

describe('help texts of legacy messages', () => {
  const withHelp = chatMessage(1, { message: { type: 'text', text: 'Kinder?', helpId: 'kinder' } });

  it('stores and returns a help text', async () => {
    const info = { heading: 'Kinder', text: 'Alle Kinder bis 25' };
    const requests = scriptedChat([withHelp, chatMessage(2)], () => json(200, { help: info }));
    await store.dispatch(switchBot(BOT_ID));
    expect(await store.dispatch(legacyChatActions.fetchMessageInfo('m1'))).toEqual(info);
    expect(requests.at(-1)?.path).toBe('help/kinder?debug=false');
    expect(store.getState().chat.messages.index.m1.message?.info).toEqual(info);
  });

  it.each([
    ['an empty help answer', 'm1', { help: {} }, 1],
    ['a missing help answer', 'm1', {}, 1],
    ['a message without helpId', 'm2', { help: { text: 'x' } }, 0],
    ['an unknown message', 'm9', { help: { text: 'x' } }, 0],
  ])('ignores %s', async (_, messageId, answer, requestCount) => {
    const requests = scriptedChat([withHelp, chatMessage(2)], () => json(200, answer));
    await store.dispatch(switchBot(BOT_ID));
    const before = requests.length;
    expect(await store.dispatch(legacyChatActions.fetchMessageInfo(messageId))).toBeUndefined();
    expect(requests.length - before).toBe(requestCount);
    expect(store.getState().chat.messages.index.m1.message?.info).toBeUndefined();
  });
});
