// The refund estimate of a legacy chat, read from its newest messages.
import type { BotStatus } from '@quorvanta/api';
import type { Message } from '@quorvanta/api';

/** "1.234,56 €" → 1234.56; undefined when no number can be read. */
export function parseGermanAmount(text: string): number | undefined {
  const plain = text.replace(/€/g, '').replace(/\./g, '').replace(/,/g, '.').trim();
  if (plain === '') return undefined;
  const value = Number(plain);
  return Number.isFinite(value) ? value : undefined;
}

/**
 * The last message with a numeric `refundValue` wins (0 included), else the last one with a readable
 * `refund` text, else the bot status's refund, else 0.
 */
export function getLegacyRefund(messages: readonly Message[], botStatus?: Pick<BotStatus, 'refund'>): number {
  for (let i = messages.length - 1; i >= 0; i--) {
    const value = messages[i].additionalData?.refundValue;
    if (typeof value === 'number' && Number.isFinite(value)) return value;
  }
  for (let i = messages.length - 1; i >= 0; i--) {
    const text = messages[i].additionalData?.refund;
    const value = text ? parseGermanAmount(text) : undefined;
    if (value !== undefined) return value;
  }
  return botStatus?.refund ?? 0;
}
