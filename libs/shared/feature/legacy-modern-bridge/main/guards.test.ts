import { describe, expect, it } from 'vitest';
import { emptyMeta, EditState, type AnyMessage, type MessageMeta } from '@quorvanta/feature/chat';
import { createRootStore } from '@quorvanta/feature/store';
import type { Year } from '@quorvanta/feature/years';
import { deleteVerdict, editVerdict, offersDelete } from './guards';
import type { BridgeRoot } from './selectors';

const answer = (id: string): AnyMessage => ({ id, role: 'user', timestamp: '', message: { type: 'text', text: id } });
const question = (id: string): AnyMessage => ({ id, role: 'bot', timestamp: '', message: { type: 'text', text: id } });

interface Situation {
  editing?: boolean;
  submitted?: boolean;
}

/** A task "t" of year "y" on screen holding q1 a1 q2 a2, optionally in an edit and of a submitted year. */
function taskOnScreen({ editing, submitted }: Situation = {}): BridgeRoot {
  const store = createRootStore();
  const year = {
    id: 'y',
    year: 2025,
    title: '',
    status: submitted ? 'sent' : 'editing',
    scope: 'production',
    refund: 0,
  };
  store.dispatch({
    type: 'QV/FETCH_YEAR_SUCCEEDED',
    payload: { year: { ...year, tasks: [{ id: 't', title: '', status: 'editing' }] } as unknown as Year },
  });
  store.dispatch({
    type: 'QV/FETCH_MESSAGES_SUCCEEDED_V2',
    payload: {
      yearId: 'y',
      taskId: 't',
      response: { messages: [question('q1'), answer('a1'), question('q2'), answer('a2')], refund: 0, progress: 0.5 },
      editing: editing ? { startId: 'q2' } : undefined,
    },
  });
  store.dispatch({ type: 'QV/UPDATE_TASK_CONTEXT', payload: { yearId: 'y', taskId: 't' } });
  return store.getState() as BridgeRoot;
}

const meta = (fields: Partial<MessageMeta> = {}): MessageMeta => ({
  ...emptyMeta(),
  deletable: true,
  editable: true,
  ...fields,
});

describe('editing an answer is', () => {
  it.each<[string, Situation, Partial<MessageMeta>, string]>([
    ['refused for an answer that cannot be edited', {}, { editable: false }, 'notEditable'],
    ['refused while another edit runs', { editing: true }, {}, 'duringEdit'],
    ['asked first in a submitted year', { submitted: true }, {}, 'askSubmitted'],
    ['started at once otherwise', {}, {}, 'start'],
  ])('%s', (_, situation, fields, verdict) => {
    expect(editVerdict(taskOnScreen(situation), meta(fields))).toBe(verdict);
  });
});

describe('deleting an answer is', () => {
  it.each<[string, Situation, string, Partial<MessageMeta>, string]>([
    ['refused for an answer that cannot be deleted', {}, 'a2', { deletable: false }, 'notDeletable'],
    ['refused outside the edit area while an edit runs', { editing: true }, 'a1', {}, 'duringEdit'],
    ['allowed inside the edit area of an edit', { editing: true }, 'a2', { isInEditArea: true }, 'deleteLast'],
    ['asked first in a submitted year', { submitted: true }, 'a2', {}, 'askSubmitted'],
    ['done at once for the last answer', {}, 'a2', {}, 'deleteLast'],
    ['asked first for an earlier answer', {}, 'a1', {}, 'askEarlier'],
  ])('%s', (_, situation, id, fields, verdict) => {
    expect(deleteVerdict(taskOnScreen(situation), answer(id), meta(fields))).toBe(verdict);
  });
});

describe('the delete entry of an answer in a task', () => {
  it.each<[string, Partial<MessageMeta>, boolean, boolean]>([
    ['is offered in the edit area', { isInEditArea: true }, false, true],
    ['is offered in debug mode', {}, true, true],
    ['is not offered elsewhere', {}, false, false],
    ['is never offered for an answer that cannot be deleted', { deletable: false, isInEditArea: true }, true, false],
  ])('%s', (_, fields, debug, offered) => {
    expect(offersDelete(taskOnScreen(), answer('a2'), meta(fields), debug)).toBe(offered);
  });
});

describe('in a legacy chat', () => {
  it('refuses deleting while the replay of an edit is loading', () => {
    const store = createRootStore();
    store.dispatch({
      type: 'QV/MESSAGE_SHOW',
      payload: {
        messages: [
          { id: 'm1', botId: 'b', timestamp: '', from: 'bot', to: 'u', message: { type: 'text', text: 'x' } },
          {
            id: 'm2',
            botId: 'b',
            timestamp: '',
            from: 'bot',
            to: 'u',
            editState: EditState.OLD,
            message: { type: 'text', text: 'y' },
          },
        ],
        shownAt: 1,
      },
    });
    const state = store.getState() as BridgeRoot;
    expect(deleteVerdict(state, answer('m0'), meta({ isInEditArea: true }))).toBe('duringEdit');
  });
});
