// Test support: a legacy bot chat as the back end keeps it, answering the version-1 message pages
// (newest, before, after and around a message) over the scripted request handler.
import { fakeBackEnd, installClient, json, type RecordedRequest, type Reply } from '@quorvanta/api/testing/fakeBackEnd';
import type { Message } from '@quorvanta/api';
import { createRootStore } from '@quorvanta/feature/store';
import { installTexts } from '@quorvanta/api/modules/testTexts';
import { setStore, setYearIdSelector } from '@quorvanta/util';

export const USER_ID = 'u1';
export const BOT_ID = 'b1';

/** A bot message "m<i>" (or the user's answer when `fromUser`), with visible text. */
export function chatMessage(i: number, fields: Partial<Message> = {}, fromUser = false): Message {
  return {
    id: `m${i}`,
    botId: BOT_ID,
    timestamp: new Date(Date.UTC(2024, 0, 1, 0, 0, i)).toISOString(),
    from: fromUser ? USER_ID : 'bot',
    to: fromUser ? 'bot' : USER_ID,
    message: { type: 'text', text: `Nachricht ${i}` },
    ...fields,
  };
}

export const history = (length: number): Message[] => Array.from({ length }, (_, i) => chatMessage(i));

/** Answers GET `messages` pages over `messages`; `other` answers every other request. */
export function scriptedChat(messages: Message[], other: Reply = () => json(404, {})): RecordedRequest[] {
  return fakeBackEnd((request) => {
    const url = new URL(request.url);
    if (request.method !== 'GET' || !url.pathname.endsWith('/messages')) return other(request);
    const q = url.searchParams;
    const at = messages.findIndex((message) => message.id === q.get('message_id'));
    const include = q.get('include') === 'true';
    let from: number;
    let to: number;
    if (q.has('count')) {
      to = messages.length;
      from = Math.max(0, to - Number(q.get('count')));
    } else if (at < 0) {
      return json(404, {});
    } else if (q.has('limit_before') && q.has('limit_after')) {
      from = Math.max(0, at - Number(q.get('limit_before')));
      to = Math.min(messages.length, at + 1 + Number(q.get('limit_after')));
    } else if (q.has('limit_before')) {
      to = include ? at + 1 : at;
      from = Math.max(0, at - Number(q.get('limit_before')));
    } else {
      from = include ? at : at + 1;
      to = Math.min(messages.length, at + 1 + Number(q.get('limit_after')));
    }
    return json(200, {
      messages: messages.slice(from, to),
      hasMoreBefore: from > 0,
      hasMoreAfter: to < messages.length,
    });
  });
}

/** A store signed in as `USER_ID` whose active year is the bot `BOT_ID`. */
export async function chatStore() {
  await installClient({ tokens: { accessToken: 'a', refreshToken: 'r', userId: USER_ID } });
  installTexts('de');
  const store = createRootStore({ preloadedState: { user: { user: { id: USER_ID } } } as never });
  setStore(store);
  setYearIdSelector(() => BOT_ID);
  return store;
}
