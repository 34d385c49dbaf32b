import { describe, expect, it } from 'vitest';
import type { MessageOfTask } from '@quorvanta/feature/chat';
import { createRootStore } from '@quorvanta/feature/store';
import { fetchMessagesSucceededV2 } from '@quorvanta/feature/years';
import { answerToQuestion } from './answerLinks';

const message = (id: string, role: 'user' | 'bot', nodeId: string): MessageOfTask => ({
  id,
  role,
  nodeId,
  timestamp: '2025-01-01T00:00:00Z',
});

describe('the answer behind a calculation row', () => {
  it('is the newest answer the user gave to the question', () => {
    const store = createRootStore();
    store.dispatch(
      fetchMessagesSucceededV2({
        yearId: 'y',
        taskId: 'work',
        response: {
          refund: 0,
          progress: 0.5,
          messages: [
            message('q1', 'bot', 'gross'),
            message('a1', 'user', 'gross'),
            message('q2', 'bot', 'tax'),
            message('a2', 'user', 'tax'),
            message('a3', 'user', 'gross'),
          ],
        },
      }),
    );
    const state = store.getState();
    expect(answerToQuestion(state, 'y', 'work', 'gross')?.id).toBe('a3');
    expect(answerToQuestion(state, 'y', 'work', 'tax')?.id).toBe('a2');
    expect(answerToQuestion(state, 'y', 'work', 'unknown')).toBeUndefined();
    expect(answerToQuestion(state, 'y', 'other', 'gross')).toBeUndefined();
  });
});
