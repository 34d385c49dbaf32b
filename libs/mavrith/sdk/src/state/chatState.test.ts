import { describe, expect, it } from 'vitest';
import { createReducer } from '@quorvanta/util';
import { EditState, type Message } from '@quorvanta/feature/chat';
import { chatMessage } from '../testing/scriptedChat';
import { ChatTypes, chatInitialState, chatReducers, type ChatActions, type ChatState } from './chatState';

const reduce = (state: ChatState, ...actions: ChatActions[]) =>
  actions.reduce(createReducer(chatReducers, chatInitialState), state);

const answer = (i: number, fields: Partial<Message> = {}) =>
  chatMessage(i, { response: { id: `r${i}`, value: `Wert ${i}` }, ...fields }, true);

/**
 * A complete chat of three chunks (m0–m3, m10–m13, m20–m23); the middle one is on screen. Answers are
 * m11 and m13, m21 and m23.
 */
function chat(fields: Partial<ChatState> = {}): ChatState {
  const ids = [0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23];
  const messages = ids.map((i) => (i % 2 === 1 && i > 10 ? answer(i) : chatMessage(i)));
  return {
    ...chatInitialState,
    complete: true,
    prefillValue: 'vorher',
    messages: {
      index: Object.fromEntries(messages.map((m) => [m.id, m])),
      heights: Object.fromEntries(messages.map((m) => [m.id, 40])),
      lists: [
        ['m0', 'm1', 'm2', 'm3'],
        ['m10', 'm11', 'm12', 'm13'],
        ['m20', 'm21', 'm22', 'm23'],
      ],
      listIndex: 1,
      sections: [
        {
          id: 's',
          title: '',
          description: '',
          emoji: '',
          estimatedLength: 1,
          position: 0,
          messageIds: ['m3', 'm12', 'm22'],
        },
      ],
    },
    messagesQueue: [chatMessage(30)],
    ...fields,
  };
}

describe('the cut at an answer, by deletion and by the start of an edit', () => {
  const cuts: [string, ChatActions[]][] = [
    ['a deletion', [{ type: ChatTypes.DELETE_MESSAGE_SUCCEEDED, payload: { message: answer(11) } }]],
    [
      'an edit start',
      [
        { type: ChatTypes.EDIT_MESSAGE_START, payload: { startId: 'm10', message: answer(11) } },
        { type: ChatTypes.EDIT_MESSAGE_START_TRANSITION_MOVE, payload: { startId: 'm10', messageId: 'm11' } },
      ],
    ],
  ];
  it.each(cuts)('%s in a middle chunk keeps chunk 0 and drops every other chunk and the queue', (_, actions) => {
    const state = reduce(chat(), ...actions);
    expect(state.messages.lists).toEqual([['m0', 'm1', 'm2', 'm3'], ['m10']]);
    expect(state.messages.listIndex).toBe(1);
    expect(Object.keys(state.messages.index).sort()).toEqual(['m0', 'm1', 'm10', 'm2', 'm3']);
    expect(state.messages.sections[0].messageIds).toEqual(['m3']);
    expect(state.messagesQueue).toEqual([]);
    expect(state.prefillValue).toBe('Wert 11');
  });

  it('of an incomplete chat keeps only the shortened chunk', () => {
    const state = reduce(chat({ complete: false }), cuts[0][1][0]);
    expect(state.messages.lists).toEqual([['m10']]);
  });

  it.each([
    ['an answer the chunk on screen does not hold', answer(21)],
    ['an answer unknown to the chat', answer(99)],
  ])('leaves the chunks alone for %s', (_, message) => {
    const state = reduce(chat(), { type: ChatTypes.DELETE_MESSAGE_SUCCEEDED, payload: { message } });
    expect(state.messages.lists).toHaveLength(3);
  });
});

describe('prefill of a question asked again', () => {
  it.each<[string, Partial<Message>, unknown]>([
    ['the response value', {}, 'Wert 11'],
    [
      'the value and text of a search answer',
      { message: { type: 'autocomplete', text: 'Berlin' }, response: { id: 'r', value: 'b1' } },
      { value: 'b1', valueText: 'Berlin' },
    ],
    [
      'an address with its one-line text',
      {
        message: {
          type: 'address',
          address: { street: 'Hauptstraße', number: '5', zip: '10115', city: 'Berlin' },
        },
      },
      {
        address: { street: 'Hauptstraße', number: '5', zip: '10115', city: 'Berlin' },
        valueText: expect.stringContaining('Hauptstraße 5'),
      },
    ],
  ])('offers %s', (_, fields, prefill) => {
    const state = reduce(chat(), {
      type: ChatTypes.DELETE_MESSAGE_SUCCEEDED,
      payload: { message: answer(11, fields) },
    });
    expect(state.prefillValue).toEqual(prefill);
  });
});

describe('marks of a deletion', () => {
  const requested: ChatActions = { type: ChatTypes.DELETE_MESSAGE_REQUESTED, payload: { message: answer(13) } };
  it.each<[string, ChatActions[], Partial<Message>]>([
    ['while it runs', [requested], { deleting: true }],
    [
      'after a failure with an error value (the answer can be deleted again)',
      [requested, { type: ChatTypes.DELETE_MESSAGE_FAILED, payload: { message: answer(13), error: 404 } }],
      { error: true },
    ],
    [
      'after a failure without a value, once recovered',
      [
        requested,
        { type: ChatTypes.DELETE_MESSAGE_FAILED, payload: { message: answer(13) } },
        { type: ChatTypes.DELETE_MESSAGE_FAILED_RECOVER, payload: { message: answer(13) } },
      ],
      {},
    ],
  ])('%s', (_, actions, marks) => {
    const stored = reduce(chat(), ...actions).messages.index.m13;
    expect({ deleting: stored.deleting, error: stored.error }).toEqual({
      deleting: undefined,
      error: undefined,
      ...marks,
    });
  });
});

describe('deleting the whole chat', () => {
  it.each<[string, ChatActions[], boolean]>([
    ['loads while the request runs', [{ type: ChatTypes.DELETE_MESSAGES_REQUESTED }], true],
    [
      'stops loading when it fails',
      [{ type: ChatTypes.DELETE_MESSAGES_REQUESTED }, { type: ChatTypes.DELETE_MESSAGES_FAILED, payload: {} }],
      false,
    ],
  ])('%s', (_, actions, fetching) => {
    expect(reduce(chat(), ...actions).fetching).toBe(fetching);
  });
});

describe('an edit of an earlier answer', () => {
  const start: ChatActions[] = [
    { type: ChatTypes.EDIT_MESSAGE_START, payload: { startId: 'm10', message: answer(11) } },
    { type: ChatTypes.EDIT_MESSAGE_START_TRANSITION_MOVE, payload: { startId: 'm10', messageId: 'm11' } },
  ];
  const cancel: ChatActions = { type: ChatTypes.EDIT_MESSAGE_CANCEL, payload: { botId: 'b1' } };

  it('cancelled before posting restores the chunks, messages, heights and prefill of before', () => {
    const before = chat({ complete: false, messages: { ...chat().messages, listIndex: 2 } });
    const edited = reduce(
      before,
      { type: ChatTypes.EDIT_MESSAGE_START, payload: { startId: 'm20', message: answer(21) } },
      { type: ChatTypes.EDIT_MESSAGE_START_TRANSITION_MOVE, payload: { startId: 'm20', messageId: 'm21' } },
    );
    expect(edited.messages.index.m20.editState).toBe(EditState.FIRST);
    expect(edited.editing?.animationDone).toBe(true);
    const restored = reduce(edited, cancel);
    expect(restored.messages.lists).toEqual([['m20', 'm21', 'm22', 'm23']]);
    for (const id of ['m20', 'm21', 'm22', 'm23'])
      expect(restored.messages.index[id]).toEqual(before.messages.index[id]);
    expect(restored.messages.heights).toEqual(before.messages.heights);
    expect(restored.prefillValue).toBe('vorher');
    expect(restored.editing).toBeUndefined();
  });

  it('restores the later chunks too when the edited answer sits in an earlier one', () => {
    const restored = reduce(chat({ complete: false }), ...start, cancel);
    expect(restored.messages.lists).toEqual([
      ['m10', 'm11', 'm12', 'm13'],
      ['m20', 'm21', 'm22', 'm23'],
    ]);
  });

  it('once posted cannot be cancelled, and its end removes every marker and the replay state', () => {
    const posted = reduce(chat(), ...start, { type: ChatTypes.EDIT_MESSAGE_STARTED, payload: { fast: true } });
    expect(posted.editing).toBeUndefined();
    expect(posted.editingFast).toBe(true);
    const replaying = reduce(
      posted,
      { type: ChatTypes.FETCH_EDIT_MESSAGES_REQUESTED },
      { type: ChatTypes.PROCESS_EDIT_MESSAGES_REQUESTED },
      { type: ChatTypes.EDIT_TOGGLE_MESSAGES, payload: { id: 'loader' } },
      { type: ChatTypes.MESSAGE_RECEIVED, payload: { messages: [chatMessage(40, { editState: EditState.OLD })] } },
    );
    expect(replaying).toMatchObject({
      fetchingEditMessages: true,
      processEditMessages: true,
      openEditMessages: { loader: true },
    });
    const ended = reduce(replaying, cancel);
    expect(ended.messages.lists).toEqual([['m0', 'm1', 'm2', 'm3'], ['m10']]);
    expect(ended).toMatchObject({ fetchingEditMessages: false, processEditMessages: false, openEditMessages: {} });
    expect(ended.editingFast).toBeUndefined();
    expect(ended.messages.index.m10.editState).toBeUndefined();
    expect(ended.messagesReceivedQueue[0].editState).toBeUndefined();
  });

  it('is dropped by a switch of the bot', () => {
    const state = reduce(chat(), ...start, { type: ChatTypes.SWITCH_BOT, payload: { botId: 'b2' } });
    expect(state.editing).toBeUndefined();
  });
});
