import { describe, expect, it } from 'vitest';
import type { MessageOfTask } from '@quorvanta/api';
import { emptyMeta, mergeBatchAnswers, type UnplacedItem } from './renderItems';

const item = (message: MessageOfTask): UnplacedItem<MessageOfTask> => ({
  id: message.id,
  message,
  meta: emptyMeta(),
  height: 0,
});

describe('merged batch question and answer', () => {
  const question: MessageOfTask = {
    id: 'q',
    timestamp: '',
    role: 'bot',
    message: { type: 'text', text: 'Passen die Belege?', helpId: 'belege', reactionPrompt: 'Passt das?' },
    request: { type: 'batch' },
  };
  const answer: MessageOfTask = {
    id: 'a',
    timestamp: '',
    role: 'user',
    message: { type: 'batch', reaction: 'denied' },
    response: { value: 'denied' },
  };

  it('shows the question’s content under the answer’s, and is the answer when edited or deleted', () => {
    const [merged] = mergeBatchAnswers([item(question), item(answer)], { 'Batch::q': 120 }, false);
    expect(merged).toMatchObject({
      type: 'BatchCompound',
      id: 'a',
      questionId: 'q',
      previousMessageId: 'Batch::q',
      height: 120,
      message: {
        id: 'a',
        role: 'user',
        response: { value: 'denied' },
        message: { type: 'batch', text: 'Passen die Belege?', reactionPrompt: 'Passt das?', reaction: 'denied' },
      },
    });
  });

  it.each([
    ['kept', true, ['a']],
    ['dropped', false, []],
  ])('a batch answer without its question is %s as asked', (_, keep, ids) => {
    expect(mergeBatchAnswers([item(answer)], {}, keep).map((merged) => merged.id)).toEqual(ids);
  });
});
