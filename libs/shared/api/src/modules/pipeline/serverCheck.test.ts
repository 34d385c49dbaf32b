// Answers of the check endpoint that the real back end does not give, through a scripted handler.
import { beforeEach, describe, expect, it } from 'vitest';
import { fakeBackEnd, installClient, json, text } from '../../testing/fakeBackEnd';
import { installTexts } from '../testTexts';
import { serverCheck } from './serverCheck';
import type { BotTexts } from './texts';

let t: BotTexts;
beforeEach(async () => {
  await installClient({ tokens: { accessToken: 'a', refreshToken: 'r', userId: 'u1' } });
  t = installTexts('en');
});

describe('the server check', () => {
  it('posts the check name, the value and the options to the check path once it is awaited', async () => {
    const requests = fakeBackEnd(() => json(200, { result: true }));
    const outcome = serverCheck({ type: 'address', options: { addressValidation: 'tolerant' } })({ zip: '1' });
    expect(requests).toHaveLength(0);
    expect(await outcome).toBeUndefined();
    expect(requests.map(({ method, path, body }) => [method, path.split('?')[0], JSON.parse(String(body))])).toEqual([
      ['POST', 'check', { type: 'address', value: { zip: '1' }, options: { addressValidation: 'tolerant' } }],
    ]);
  });

  it.each([
    ['a refusal without any text', () => json(200, { result: false, userMessage: '' }), 'blocked'],
    ['an answer without a result', () => json(200, { userMessage: 'x' }), 'blocked'],
    ['an answer that is no JSON', () => text(200, 'ok'), 'blocked'],
    ['an error status', () => json(500, {}), 'blocked'],
    ['a refusal with its text', () => json(200, { result: false, userMessage: 'Schon vergeben' }), 'Schon vergeben'],
  ])('turns %s into a blocking error', async (_case, reply, shown) => {
    fakeBackEnd(reply);
    const outcome = await serverCheck({ type: 'email' })('a@b.de');
    expect(outcome).toBe(shown === 'blocked' ? t.inputCouldNotBeValidated() : shown);
  });
});
