// Rolling a legacy chat back over the scripted back end: deleting answers and the whole chat, and an
// edit of an earlier answer from its start to the replay of the old history.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { json, type RecordedRequest, type Reply } from '@quorvanta/api/testing/fakeBackEnd';
import { EditState, type Message } from '@quorvanta/feature/chat';
import { setYearIdSelector } from '@quorvanta/util';
import { installDisplayQueue } from './displayQueue';
import { legacyChatActions, legacyChatSelectors } from '../index';
import { BOT_ID, chatMessage, chatStore, scriptedChat } from '../testing/scriptedChat';

type Store = Awaited<ReturnType<typeof chatStore>>;
const { switchBot, deleteLegacyAnswer, deleteMessages, editMessage, sendLegacyMessage } = legacyChatActions;

const question = (i: number) =>
  chatMessage(i, { request: { type: 'text', responseId: `r${i}` }, message: { type: 'text', text: `Frage ${i}` } });
const answer = (i: number, to: number, fields: Partial<Message> = {}) =>
  chatMessage(
    i,
    { response: { id: `r${to}`, value: `Antwort ${i}` }, message: { type: 'text', text: `Antwort ${i}` }, ...fields },
    true,
  );

/** Question m0, answer m1, question m2, answer m3, question m4. */
const CHAT = () => [question(0), answer(1, 0), question(2), answer(3, 2), question(4)];

let store: Store;
let stopQueue: () => void;
const shown = () => legacyChatSelectors.getLastMessages(store.getState()).map((m) => m.id);
const sent = (requests: RecordedRequest[], method: string) => requests.filter((r) => r.method === method);

async function open(messages: Message[], other: Reply) {
  const requests = scriptedChat(messages, other);
  await store.dispatch(switchBot(BOT_ID));
  return requests;
}

beforeEach(async () => {
  store = await chatStore();
  stopQueue = installDisplayQueue(store);
});
afterEach(() => {
  stopQueue();
  vi.useRealTimers();
});

describe('deleting an answer', () => {
  it('cuts the chat at the answer and offers it again', async () => {
    const requests = await open(CHAT(), () => json(200, {}));
    await store.dispatch(deleteLegacyAnswer(store.getState().chat.messages.index.m1));
    expect(sent(requests, 'DELETE').map((r) => r.path)).toEqual([
      expect.stringMatching(/^messages\/m1\?.*response_id=r0/),
    ]);
    expect(shown()).toEqual(['m0']);
    expect(store.getState().chat.prefillValue).toBe('Antwort 1');
  });

  it('puts a submitted bot back into editing on the server first, without changing it here', async () => {
    const requests = await open(CHAT(), () => json(200, {}));
    store.dispatch({
      type: 'QV/FETCH_GRAPHS_SUCCEEDED',
      payload: { bots: [{ id: BOT_ID, botStatus: { id: BOT_ID, status: 'sent', submitId: 's1' } } as never] },
    });
    await store.dispatch(deleteLegacyAnswer());
    expect(requests.filter((r) => r.method !== 'GET').map((r) => [r.method, r.path.split('?')[0]])).toEqual([
      ['PATCH', `users/u1/bots/${BOT_ID}/state`],
      ['DELETE', 'messages/m3'],
    ]);
  });

  it('after a failure with an error value reloads the chat and leaves the answer deletable', async () => {
    let status = 404;
    const requests = await open(CHAT(), (request) => (request.method === 'DELETE' ? json(status, {}) : json(200, {})));
    const before = sent(requests, 'GET').length;
    await store.dispatch(deleteLegacyAnswer());
    expect(sent(requests, 'GET').length).toBe(before + 1);
    expect(store.getState().chat.messages.index.m3.deleting).toBeUndefined();
    expect(shown()).toEqual(['m0', 'm1', 'm2', 'm3', 'm4']);
    status = 200;
    await store.dispatch(deleteLegacyAnswer());
    expect(shown()).toEqual(['m0', 'm1', 'm2']);
  });

  it.each([
    ['undeletable', { undeletable: true }],
    ['already being deleted', { deleting: true }],
    ['without a response id', { response: undefined }],
  ])('leaves an answer that is %s alone', async (_, fields) => {
    const requests = await open(CHAT(), () => json(200, {}));
    await store.dispatch(deleteLegacyAnswer({ ...answer(3, 2), ...fields }));
    expect(sent(requests, 'DELETE')).toEqual([]);
  });
});

describe('deleting the whole chat', () => {
  it('deletes the bot’s messages and loads the bot anew', async () => {
    const messages = CHAT();
    const requests = await open(messages, (request) => {
      if (request.method === 'DELETE') messages.splice(1);
      return json(200, {});
    });
    await store.dispatch(deleteMessages());
    expect(sent(requests, 'DELETE').map((r) => r.path)).toEqual([expect.stringMatching(/^messages\?bot_id=b1\b/)]);
    expect(shown()).toEqual(['m0']);
    expect(store.getState().chat.fetching).toBe(false);
  });

  it('without a year neither asks the back end nor keeps loading', async () => {
    const requests = await open(CHAT(), () => json(200, {}));
    setYearIdSelector(() => undefined);
    await store.dispatch(deleteMessages(undefined));
    expect(sent(requests, 'DELETE')).toEqual([]);
    expect(store.getState().chat.fetching).toBe(false);
  });

  it('keeps the chat and stops loading when the back end refuses', async () => {
    await open(CHAT(), () => json(500, {}));
    await expect(store.dispatch(deleteMessages())).rejects.toBeDefined();
    expect(store.getState().chat.fetching).toBe(false);
    expect(shown()).toHaveLength(5);
  });
});

describe('editing an earlier answer', () => {
  it('asks the question again with the old answer, and a cancel restores the chat', async () => {
    const requests = await open(CHAT(), () => json(200, {}));
    await store.dispatch(editMessage(store.getState().chat.messages.index.m1, true));
    expect(shown()).toEqual(['m0']);
    expect(store.getState().chat.messages.index.m0.editState).toBe(EditState.FIRST);
    expect(legacyChatSelectors.getRequest(store.getState())).toMatchObject({ responseId: 'r0' });
    expect(store.getState().chat.prefillValue).toBe('Antwort 1');
    await store.dispatch(legacyChatActions.cancelEditMessage());
    expect(shown()).toEqual(['m0', 'm1', 'm2', 'm3', 'm4']);
    expect(store.getState().chat.messages.index.m0.editState).toBeUndefined();
    expect(requests.filter((r) => r.method !== 'GET')).toEqual([]);
  });

  it('offers no input while the list moves, so that no answer goes to a question about to vanish', async () => {
    await open(CHAT(), () => json(200, {}));
    const requestWhile: (string | undefined)[] = [];
    const unsubscribe = store.subscribe(() => {
      const { editing, inTransition } = store.getState().chat;
      if (inTransition || (editing && !editing.animationDone))
        requestWhile.push(legacyChatSelectors.getRequest(store.getState())?.responseId);
    });
    await store.dispatch(editMessage(store.getState().chat.messages.index.m1));
    await store.dispatch(legacyChatActions.cancelEditMessage());
    unsubscribe();
    expect(requestWhile.length).toBeGreaterThan(0);
    expect(requestWhile.filter(Boolean)).toEqual([]);
    expect(legacyChatSelectors.getRequest(store.getState())).toMatchObject({ responseId: 'r4' });
  });

  it('a cancel while the answer is still moving out waits for the move and restores the whole chat', async () => {
    await open(CHAT(), () => json(200, {}));
    const starting = store.dispatch(editMessage(store.getState().chat.messages.index.m1));
    await store.dispatch(legacyChatActions.cancelEditMessage());
    await starting;
    expect(shown()).toEqual(['m0', 'm1', 'm2', 'm3', 'm4']);
    expect(store.getState().chat.editing).toBeUndefined();
    expect(store.getState().chat.messages.index.m0.editState).toBeUndefined();
  });

  it('finishes the edit when the answer’s reply closed it and nothing is left to replay', async () => {
    const messages = CHAT();
    await open(messages, (request) => {
      if (request.method !== 'POST') return json(200, {});
      const posted = { ...(JSON.parse(String(request.body)).message as Message), id: 'new' };
      // The server replayed the kept answers itself: the reply goes on unmarked, with the edit over.
      messages.splice(1, messages.length, posted, question(5));
      return json(200, { messages: [posted, question(5)], editModeActive: false });
    });
    await store.dispatch(editMessage(store.getState().chat.messages.index.m1, true));
    const request = legacyChatSelectors.getRequest(store.getState())!;
    expect(await store.dispatch(sendLegacyMessage('Neu', request))).toBe('sent');
    await vi.waitFor(() => expect(shown()).toEqual(['m0', 'new', 'm5']));
    await vi.waitFor(() =>
      expect(Object.values(store.getState().chat.messages.index).map((m) => m.editState)).toEqual([
        undefined,
        undefined,
        undefined,
      ]),
    );
    expect(legacyChatSelectors.getIsInEditMode(store.getState())).toBe(false);
    expect(legacyChatSelectors.getRequest(store.getState())).toMatchObject({ responseId: 'r5' });
  });

  it('marks the old answer, posts the new one and replays the old history page by page', async () => {
    const messages = CHAT();
    // The replay the back end serves after the changed answer: the old course, then its end.
    const replay = [
      ...Array.from({ length: 24 }, (_, i) => chatMessage(10 + i, { editState: EditState.OLD })),
      chatMessage(40),
    ];
    const requests = await open(messages, (request) => {
      if (request.method !== 'POST') return json(200, {});
      const posted = JSON.parse(String(request.body)).message as Message;
      const reply = { ...question(5), editState: EditState.NEW };
      messages.splice(1, messages.length, { ...posted, id: 'new' }, reply, ...replay);
      return json(200, { messages: [{ ...posted, id: 'new' }, reply] });
    });
    await store.dispatch(editMessage(store.getState().chat.messages.index.m1, true));
    const request = legacyChatSelectors.getRequest(store.getState())!;
    expect(await store.dispatch(sendLegacyMessage('Neu', request))).toBe('sent');
    expect(requests.filter((r) => r.method !== 'GET').map((r) => [r.method, r.path.split('?')[0]])).toEqual([
      ['PATCH', 'messages/m1'],
      ['POST', 'chat'],
    ]);
    expect(store.getState().chat.editing).toBeUndefined();
    expect(store.getState().chat.fetchingEditMessages).toBe(true);
    await vi.waitFor(() => expect(store.getState().chat.fetchingEditMessages).toBe(false), { timeout: 5000 });
    await vi.waitFor(() => expect(shown().at(-1)).toBe('m40'), { timeout: 5000 });
    expect(store.getState().chat.messages.index.m40.editState).toBe(EditState.LAST);
    expect(legacyChatSelectors.getIsAtEndOfEditMode(store.getState())).toBe(true);
  });
});
