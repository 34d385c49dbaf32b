import { describe, expect, it } from 'vitest';
import { createReducer } from '@quorvanta/util';
import type { MessageOfTask } from '@quorvanta/feature/chat';
import { editYears, rootWith, task, year } from '../testing/fixtures';
import { getTaskRequest, getVisibleTaskMessages } from '../main/taskMessages';
import { TaskMessagesTypes, taskMessagesReducers, type TaskMessagesActions } from './taskMessagesState';
import { yearsReducers, yearsInitialState, type YearsState } from './yearsState';

const reduce = createReducer({ ...yearsReducers, ...taskMessagesReducers }, yearsInitialState);

const message = (id: string, role: 'bot' | 'user' = 'bot', fields: Partial<MessageOfTask> = {}): MessageOfTask => ({
  id,
  role,
  timestamp: '',
  message: { type: 'text', text: id },
  ...fields,
});
const CHAT = [
  message('q1', 'bot', { request: { type: 'text' } }),
  message('a1', 'user'),
  message('q2', 'bot', { request: { type: 'text' } }),
  message('a2', 'user'),
  message('q3', 'bot', { request: { type: 'text' } }),
];

/** Year "y" with tasks "t" (holding CHAT, answered in part, with a failed send) and "u". */
function loaded(): YearsState {
  const root = rootWith([year('y', { refund: 10, tasks: [task('t', { status: 'editing' }), task('u')] })]);
  return editYears(root, (draft) => {
    Object.assign(draft.yearIndex.y.taskIndex.t, {
      messageIds: CHAT.map((m) => m.id),
      messageIndex: Object.fromEntries(CHAT.map((m) => [m.id, m])),
      sendPending: true,
      sendError: { id: 'q3', errors: [], retry: async () => undefined },
      progress: 0.6,
    });
  }).years;
}

const act = (state: YearsState, action: TaskMessagesActions) => reduce(state, action);
const entryOf = (state: YearsState) => state.yearIndex.y.taskIndex.t;
const context = { yearId: 'y', taskId: 't' };

describe('starting and cancelling an edit', () => {
  it.each([
    ['an answer in the middle: the edit area starts at its question', 'a2', 'q2'],
    ['the first message of the task: it starts the edit area itself', 'q1', 'q1'],
    ['a message the list does not hold', 'gone', 'gone'],
  ])('%s', (_, messageId, startId) => {
    const state = act(loaded(), { type: TaskMessagesTypes.EDIT_MESSAGE_START_V2, payload: { ...context, messageId } });
    expect(entryOf(state).editing).toEqual({ startId, patchId: messageId });
    expect(entryOf(state).task?.inEditMode).toBe(true);
  });

  it('hides the answer and what followed it, and asks its question again, until the edit is cancelled', () => {
    const started = act(loaded(), {
      type: TaskMessagesTypes.EDIT_MESSAGE_START_V2,
      payload: { ...context, messageId: 'a1' },
    });
    const root = { years: started } as never;
    expect(getVisibleTaskMessages(root, 'y', 't').map((m) => m.id)).toEqual(['q1']);
    expect(getTaskRequest(root, 'y', 't')?.messageId).toBe('q1');

    const cancelled = act(started, { type: TaskMessagesTypes.EDIT_MESSAGE_CANCEL_V2, payload: context });
    const entry = entryOf(cancelled);
    expect(entry.editing).toBeUndefined();
    expect(entry.task?.inEditMode).toBe(false);
    expect(entry.sendPending).toBe(false);
    expect(entry.sendError).toBeUndefined();
    expect(entry.messageIds).toEqual(CHAT.map((m) => m.id));
    expect(getTaskRequest({ years: cancelled } as never, 'y', 't')?.messageId).toBe('q3');
  });
});

describe('the reply to a changed answer', () => {
  it.each([
    ['without an edit start ends the edit', {}, false],
    ['with an edit start keeps the task in a server-side edit', { editingStartId: 'q1' }, true],
  ])('%s', (_, extra, inEditMode) => {
    const started = act(loaded(), {
      type: TaskMessagesTypes.EDIT_MESSAGE_START_V2,
      payload: { ...context, messageId: 'a1' },
    });
    const state = act(started, {
      type: TaskMessagesTypes.ADD_MESSAGES,
      payload: { ...context, messages: [message('b1', 'user'), message('q9')], refund: 0, progress: 1, ...extra },
    });
    expect(entryOf(state).messageIds).toEqual(['q1', 'b1', 'q9']);
    expect(entryOf(state).editing?.patchId).toBeUndefined();
    expect(Boolean(entryOf(state).task?.inEditMode)).toBe(inEditMode);
  });
});

describe('a deleted answer', () => {
  const response = { refund: 42, progress: 0.2, metadata: { nextTaskId: 'u' } };
  it.each([
    ['cuts the list before the answer', 'a1', {}, ['q1'], undefined],
    ['takes a server-side edit from the answer', 'a2', { editingStartId: 'q2' }, ['q1', 'a1', 'q2'], { startId: 'q2' }],
    ['leaves the list when the answer is not in it', 'gone', {}, CHAT.map((m) => m.id), undefined],
  ])('%s', (_, messageId, extra, ids, editing) => {
    const state = act(loaded(), {
      type: TaskMessagesTypes.DELETE_MESSAGE_SUCCEEDED_V2,
      payload: { ...context, messageId, response: { ...response, ...extra } },
    });
    const entry = entryOf(state);
    expect(entry.messageIds).toEqual(ids);
    expect(entry.editing).toEqual(editing);
    expect(entry).toMatchObject({ progress: 0.2, metadata: { nextTaskId: 'u' }, sendPending: false });
    expect(entry.sendError).toBeUndefined();
    expect(entry.task?.status).toBe('editing');
    expect(state.yearIndex.y.year?.refund).toBe(42);
    // The deleted answer stays known: it is offered again when its question comes back.
    expect(entry.messageIndex.a1).toBeDefined();
  });
});

describe('a restarted task', () => {
  it('shows the fresh start, drops any edit and takes the year from the response', () => {
    const editing = act(loaded(), {
      type: TaskMessagesTypes.EDIT_MESSAGE_START_V2,
      payload: { ...context, messageId: 'a2' },
    });
    const fresh = message('n1', 'bot', { request: { type: 'text' } });
    const state = act(editing, {
      type: TaskMessagesTypes.RESTART_TASK_SUCCESS_V2,
      payload: {
        ...context,
        response: {
          messages: [fresh],
          refund: 0,
          progress: 0,
          year: year('y', {
            refund: 0,
            tasks: [task('t', { status: 'open' }), task('u', { needsRevalidation: true })],
          }),
        },
      },
    });
    const entry = entryOf(state);
    expect(entry.messageIds).toEqual(['n1']);
    expect(entry.editing).toBeUndefined();
    expect(entry.task?.status).toBe('open');
    expect(entry.task?.inEditMode).toBeFalsy();
    expect(entry.progress).toBe(0);
    expect(state.yearIndex.y.taskIndex.u.task?.needsRevalidation).toBe(true);
    expect(state.yearIndex.y.year?.refund).toBe(0);
  });
});
