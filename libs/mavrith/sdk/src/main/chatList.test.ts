import { afterEach, describe, expect, it } from 'vitest';
import { EditState, setChatServices, type ChatRenderItem, type Message, type Section } from '@quorvanta/feature/chat';
import { setYearIdSelector } from '@quorvanta/util';
import { chatInitialState, type ChatState } from '../state/chatState';
import { tasksInitialState } from '../state/tasksState';
import { chatMessage, BOT_ID, USER_ID } from '../testing/scriptedChat';
import { buildLegacyMessagesForList, getMessagesForList } from './chatList';
import { chatProgress, orderSections, type SectionProgress } from './chatProgress';
import type { ChatRoot } from './chatRoot';

setYearIdSelector(() => BOT_ID);
afterEach(() =>
  setChatServices({
    layout: { textInputHeight: 0, dateInputHeight: 0, editLoaderHeight: 0, sectionNameHeight: 0, windowHeight: 0 },
  }),
);

function root(lists: Message[][], chat: Partial<ChatState> = {}, listIndex = lists.length - 1): ChatRoot {
  const index = Object.fromEntries(lists.flat().map((message) => [message.id, message]));
  return {
    chat: {
      ...chatInitialState,
      ...chat,
      messages: {
        ...chatInitialState.messages,
        ...chat.messages,
        index,
        lists: lists.map((list) => list.map((message) => message.id)),
        listIndex,
      },
    },
    tasks: tasksInitialState,
    user: { user: { id: USER_ID } },
  };
}

/** "type:id" of each item, "id" for messages. */
const shape = (items: readonly ChatRenderItem[]) =>
  items.map((item) => (item.type ? `${item.type}:${item.id}` : item.id));

const bot = (i: number, fields: Partial<Message> = {}) => chatMessage(i, fields);
const user = (i: number, fields: Partial<Message> = {}) => chatMessage(i, fields, true);
const ask = (i: number, type: 'text' | 'yesNo' | 'date', fields: Partial<Message> = {}) =>
  bot(i, { request: { type, responseId: `r${i}` }, ...fields });

describe('render items of a legacy chat', () => {
  it.each<[string, ChatRoot, string[]]>([
    [
      'a complete chat starts with a spacer and ends with the text input',
      root([[bot(1), ask(2, 'text')]], { complete: true }),
      ['Spacer:16', 'm1', 'm2', 'TextInput:m2'],
    ],
    [
      'an incomplete chat starts with a loader',
      root([[bot(1), ask(2, 'date')]]),
      ['ChatLoader:start', 'm1', 'm2', 'DateInput:m2'],
    ],
    [
      'a chunk that is not the last ends with a loader and no inline choice',
      root([[bot(1), ask(2, 'yesNo')], [bot(9)]], { complete: true }, 0),
      ['Spacer:16', 'm1', 'm2', 'ChatLoader:end'],
    ],
    [
      'an inline choice on the live end',
      root([[ask(2, 'yesNo')]], { complete: true }),
      ['Spacer:16', 'm2', 'YesNo:m2'],
    ],
    [
      'an answered question offers no input',
      root([[ask(2, 'text'), user(3)]], { complete: true }),
      ['Spacer:16', 'm2', 'm3'],
    ],
    [
      'hidden messages are left out',
      root([[bot(1), bot(2, { message: { type: '' } })]], { complete: true }),
      ['Spacer:16', 'm1'],
    ],
    [
      'a batch answer merges with its question',
      root(
        [
          [
            bot(1),
            bot(2, { request: { type: 'batch' } }),
            user(3, { response: { value: 'accepted' }, message: { type: 'batch' } }),
          ],
        ],
        { complete: true },
      ),
      ['Spacer:16', 'm1', 'BatchCompound:m3'],
    ],
    [
      'a client-end action closes the chat with the preview end',
      root(
        [[bot(1), bot(2, { message: { type: '' }, request: { type: 'action', actions: [{ type: 'client-end' }] } })]],
        { complete: true },
      ),
      ['Spacer:16', 'm1', 'EndPreviewMessageDeprecated:'],
    ],
  ])('%s', (_, state, expected) => {
    expect(shape(buildLegacyMessagesForList(state))).toEqual(expected);
  });

  it('labels sections, but not the first message of an incomplete chat', () => {
    const sections: Section[] = [
      { id: 's1', title: 'Person', description: '', emoji: '', estimatedLength: 5, position: 1, messageIds: [] },
      { id: 's2', title: 'Arbeit', description: '', emoji: '', estimatedLength: 5, position: 2, messageIds: [] },
    ];
    const messages = [bot(1, { sectionId: 's1' }), bot(2, { sectionId: 's1' }), bot(3, { sectionId: 's2' })];
    const incomplete = root([messages], { messages: { ...chatInitialState.messages, sections } });
    expect(shape(buildLegacyMessagesForList(incomplete))).toEqual([
      'ChatLoader:start',
      'm1',
      'm2',
      'SectionName:s2',
      'm3',
    ]);
    const complete = root([messages], { complete: true, messages: { ...chatInitialState.messages, sections } });
    expect(shape(buildLegacyMessagesForList(complete))).toEqual([
      'Spacer:16',
      'SectionName:s1',
      'm1',
      'm2',
      'SectionName:s2',
      'm3',
    ]);
  });

  it('folds a replay into one edit loader counting its answers, opened on demand', () => {
    const replay = [
      ask(1, 'text', { editState: EditState.FIRST }),
      user(2, { editState: EditState.NEW }),
      bot(3, { editState: EditState.OLD }),
      user(4, { editState: EditState.OLD }),
      user(5, { editState: EditState.OLD }),
      ask(6, 'text', { editState: EditState.NEW }),
    ];
    const folded = buildLegacyMessagesForList(root([replay], { complete: true }));
    expect(shape(folded)).toEqual(['Spacer:16', 'm1', 'm2', 'EditLoader:m3', 'm6', 'TextInput:m6']);
    expect(folded[3]).toMatchObject({ answerCount: 2, complete: true, last: false });
    const opened = buildLegacyMessagesForList(root([replay], { complete: true, openEditMessages: { m3: true } }));
    expect(shape(opened)).toEqual(['Spacer:16', 'm1', 'm2', 'EditLoader:m3', 'm3', 'm4', 'm5', 'm6', 'TextInput:m6']);
  });

  it('gives offsets from the heights, the input bar keeping its own space', () => {
    setChatServices({
      layout: {
        textInputHeight: 120,
        dateInputHeight: 0,
        editLoaderHeight: 0,
        sectionNameHeight: 0,
        windowHeight: 800,
      },
    });
    const state = root([[bot(1), ask(2, 'text')]], {
      complete: true,
      messages: { ...chatInitialState.messages, heights: { m1: 40, m2: 50 } },
    });
    const items = buildLegacyMessagesForList(state);
    expect(items.map((item) => [item.type ?? item.id, item.offset, item.height])).toEqual([
      ['Spacer', 0, 16],
      ['m1', 16, 40],
      ['m2', 56, 50],
      ['TextInput', 106, 120],
    ]);
  });

  it('returns the same list and items while nothing changed', () => {
    const state = root([[bot(1), ask(2, 'text')]], { complete: true });
    const first = getMessagesForList(state);
    const again = getMessagesForList({ ...state, chat: { ...state.chat, fetching: true } });
    expect(again).toBe(first);
    const grown = getMessagesForList(root([[bot(1), ask(2, 'text'), bot(3)]], { complete: true }));
    expect(grown[1]).toBe(first[1]);
  });
});

const section = (id: string, position: number, estimatedLength = 4, messageIds: string[] = []): Section => ({
  id,
  title: id.toUpperCase(),
  description: '',
  emoji: '',
  estimatedLength,
  position,
  messageIds,
});

describe('progress of a legacy chat by sections', () => {
  it('sizes the active section by its estimate or its messages plus a buffer', () => {
    const messages = Array.from({ length: 12 }, (_, i) => bot(i, { sectionId: 'b' }));
    const progress = chatProgress(messages, [
      section('a', 1, 3, ['x1', 'x2']),
      section('b', 2, 10),
      section('c', 3, 6),
    ]);
    expect(progress.sections.map(({ section: s, state, size }) => [s.id, state, size])).toEqual([
      ['a', 'done', 2],
      ['b', 'active', 17],
      ['c', 'inactive', 6],
    ]);
    expect(progress.progress).toBe(2 + 12);
    expect(progress.max).toBe(2 + 17 + 6);
    expect(progress.segments).toEqual([
      { key: 'a', from: 0, to: 2 },
      { key: 'b', from: 2, to: 19 },
      { key: 'c', from: 19, to: 25 },
    ]);
    expect(progress.titleOf('m3')).toBe('B');
  });

  it('marks sections passed without messages as skipped and leaves them off the bar', () => {
    const progress = chatProgress(
      [bot(1, { sectionId: 'c' })],
      [section('a', 1, 3, ['x']), section('b', 2), section('c', 3)],
    );
    expect(progress.sections.map((entry) => entry.state)).toEqual(['done', 'skipped', 'active']);
    expect(progress.segments.map((segment) => segment.key)).toEqual(['a', 'c']);
  });

  it('orders sections of one position by where their messages start, in a total order', () => {
    const entry = (
      id: string,
      position: number,
      index: number,
      start?: number,
      count = 1,
    ): Omit<SectionProgress, 'state' | 'size' | 'progress'> => ({
      index,
      section: section(id, position),
      messageIds: Array.from({ length: count }, (_, i) => `${id}${i}`),
      ...(start !== undefined && { start }),
    });
    // Compared pairwise as the old rule does, these three form a cycle (a<b, b<c, c<a); the order
    // must not depend on how a sort happens to compare them.
    const cyclic = [entry('a', 1, 0, 5), entry('b', 2, 1), entry('c', 1, 2, 2)];
    expect(orderSections(cyclic).map((e) => e.section.id)).toEqual(['c', 'b', 'a']);
    expect(orderSections([...cyclic].reverse()).map((e) => e.section.id)).toEqual(['c', 'b', 'a']);
    // Where the comparison is consistent the result is the same as before.
    const plain = [entry('x', 1, 0, 4), entry('y', 1, 1, 1), entry('z', 1, 2, undefined, 0), entry('w', 1, 3)];
    expect(orderSections(plain).map((e) => e.section.id)).toEqual(['w', 'y', 'x', 'z']);
  });
});
