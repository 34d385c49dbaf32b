import { beforeEach, describe, expect, it } from 'vitest';
import { fakeBackEnd, installClient, json } from '@quorvanta/api/testing/fakeBackEnd';
import type { AppDispatch, AsyncAction } from '@quorvanta/util';
import { fetchLegacyMessageInfo, MessageInfoTypes } from './messageInfo';

type State = Record<string, { message?: { helpId?: string } }>;

const state: State = { m1: { message: { helpId: 'kinder' } }, m2: { message: {} } };

async function run(action: AsyncAction<unknown, State>) {
  const dispatched: unknown[] = [];
  const record = ((a: unknown) => {
    dispatched.push(a);
    return a;
  }) as AppDispatch<State>;
  const result = await action(record, () => state);
  return { result, dispatched };
}

const lookUp = (s: State, id: string) => s[id];

beforeEach(() => installClient({ tokens: { accessToken: 'a', refreshToken: 'r', userId: 'u1' } }));

describe('help texts of legacy messages', () => {
  it('stores and returns a help text', async () => {
    const info = { heading: 'Kinder', text: 'Alle Kinder bis 25' };
    const requests = fakeBackEnd(() => json(200, { help: info }));
    const { result, dispatched } = await run(fetchLegacyMessageInfo('m1', lookUp));
    expect(requests.map((r) => r.path)).toEqual(['help/kinder?debug=false']);
    expect(result).toEqual(info);
    expect(dispatched).toEqual([{ type: MessageInfoTypes.UPDATE_MESSAGE_INFO, payload: { messageId: 'm1', info } }]);
  });

  it.each([
    ['an empty help answer', 'm1', { help: {} }, 1],
    ['a missing help answer', 'm1', {}, 1],
    ['a message without helpId', 'm2', { help: { text: 'x' } }, 0],
    ['an unknown message', 'm9', { help: { text: 'x' } }, 0],
  ])('ignores %s', async (_, messageId, answer, requestCount) => {
    const requests = fakeBackEnd(() => json(200, answer));
    const { result, dispatched } = await run(fetchLegacyMessageInfo(messageId, lookUp));
    expect(result).toBeUndefined();
    expect(dispatched).toEqual([]);
    expect(requests).toHaveLength(requestCount);
  });
});
