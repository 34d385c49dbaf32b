import { describe, expect, it } from 'vitest';
import { getLegacyRefund, parseGermanAmount } from './refund';
import type { Message } from '@quorvanta/api';

const message = (additionalData?: Message['additionalData']): Message => ({
  id: Math.random().toString(36),
  botId: 'b',
  timestamp: '',
  from: 'bot',
  to: 'u1',
  additionalData,
});

describe('German amount texts', () => {
  it.each([
    ['1.234,56 €', 1234.56],
    ['€ 12,5', 12.5],
    ['-1.000.000,00 €', -1000000],
    ['0,00 €', 0],
    ['€', undefined],
    ['viel', undefined],
  ])('%s → %s', (text, expected) => {
    expect(parseGermanAmount(text)).toBe(expected);
  });
});

describe('refund of a legacy chat', () => {
  // prettier-ignore
  it.each([
    ['the last refundValue wins', [message({ refundValue: 10 }), message({ refund: '99,00 €' }), message({ refundValue: 20 })], 5, 20],
    ['a refundValue of 0 counts', [message({ refund: '1.234,56 €' }), message({ refundValue: 0 })], 5, 0],
    ['the last readable refund text comes next', [message({ refund: '1.234,56 €' }), message({ refund: '2.000,00 €' }), message()], 5, 2000],
    ['an unreadable or empty text is passed over', [message({ refund: '1.234,56 €' }), message({ refund: '' }), message({ refund: 'n/a' })], 5, 1234.56],
    ['the bot status without any amount in the messages', [message(), message({ other: 1 })], 5, 5],
    ['0 without messages or status', [], undefined, 0],
  ])('%s', (_, messages, statusRefund, expected) => {
    expect(getLegacyRefund(messages, statusRefund === undefined ? undefined : { refund: statusRefund })).toBe(expected);
  });
});
