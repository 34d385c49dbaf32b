import { describe, expect, it } from 'vitest';
import { chatEndType, type ChatEndFacts } from './endCard';

const facts = (fields: Partial<ChatEndFacts>): ChatEndFacts => ({ refund: 0, deliveredBefore: false, ...fields });

describe('the closing texts of a legacy chat', () => {
  it.each<[string, Partial<ChatEndFacts>, string]>([
    ['no refund', {}, 'editingNeutral'],
    ['a refund', { refund: 120 }, 'editingPositive'],
    ['a back payment', { refund: -50 }, 'editingNeutral'],
    ['a return delivered before, even with a refund', { refund: 120, deliveredBefore: true }, 'editingAgain'],
    ['a return waiting for submission', { refund: 120, status: 'pendingSubmission' }, 'pendingSubmission'],
    ['a sent return not yet delivered', { status: 'sent', deliveryState: 'start' }, 'pendingSubmission'],
    ['a sent return without a delivery state', { status: 'sent' }, 'pendingSubmission'],
    ['a sent and delivered return', { status: 'sent', deliveryState: 'finished', deliveredBefore: true }, 'done'],
  ])('%s', (_, fields, type) => {
    expect(chatEndType(facts(fields))).toBe(type);
  });
});
