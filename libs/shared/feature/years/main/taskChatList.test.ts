import { describe, expect, it } from 'vitest';
import type { ChatRenderItem, MessageOfTask } from '@quorvanta/feature/chat';
import { taskMessagesForList, type TaskListInput } from './taskChatList';

const bot = (id: string, fields: Partial<MessageOfTask> = {}): MessageOfTask => ({
  id,
  timestamp: '',
  role: 'bot',
  message: { type: 'text', text: id },
  ...fields,
});
const user = (id: string, fields: Partial<MessageOfTask> = {}) => bot(id, { role: 'user', ...fields });
const ask = (id: string, type: 'text' | 'date' | 'yesNo' | 'batch') => bot(id, { request: { type } });

const shape = (items: readonly ChatRenderItem[]) =>
  items.map((item) => (item.type ? `${item.type}:${item.id}` : item.id));

const input = (visible: MessageOfTask[], fields: Partial<TaskListInput> = {}): TaskListInput => ({
  visible,
  all: visible,
  entry: {},
  task: {},
  ...fields,
});

describe('render items of a task chat', () => {
  it.each<[string, TaskListInput, string[]]>([
    ['an open text question', input([bot('b1'), ask('q', 'text')]), ['Spacer:32', 'b1', 'q', 'TextInput:q']],
    ['an open date question', input([ask('q', 'date')]), ['Spacer:32', 'q', 'DateInput:q']],
    ['an inline choice', input([ask('q', 'yesNo')]), ['Spacer:32', 'q', 'YesNo:q']],
    ['an answered question', input([ask('q', 'text'), user('a')]), ['Spacer:32', 'q', 'a']],
    ['no messages', input([]), []],
    [
      'a batch question shows through its input, its answer as a compound',
      input([bot('b1'), ask('q', 'batch'), user('a', { response: { value: 'accepted' }, message: { type: 'batch' } })]),
      ['Spacer:32', 'b1', 'BatchCompound:a'],
    ],
    ['an open batch question', input([ask('q', 'batch')]), ['Spacer:32', 'Batch:q']],
    [
      'a finished task',
      input([bot('b1'), bot('end', { message: { type: 'finalTask' } })]),
      ['Spacer:32', 'b1', 'end', 'SpacerBottom:SpacerBottom'],
    ],
    [
      'an unsupported case',
      input([bot('u', { message: { type: 'unsupported' } })]),
      ['Spacer:32', 'u', 'SpacerBottom:SpacerBottom'],
    ],
    [
      'a read-only task that needs revalidation still shows its messages, without input',
      input([ask('q', 'text')], { task: { blockedBy: 'other', needsRevalidation: true } }),
      ['Spacer:32', 'q', 'ReadonlyInfo:ReadonlyInfo', 'SpacerBottom:SpacerBottom'],
    ],
    [
      'a task that needs revalidation hides its old messages',
      input([ask('q', 'text')], { task: { needsRevalidation: true } }),
      [],
    ],
    [
      'a task in edit mode that needs revalidation shows them',
      input([ask('q', 'text')], { task: { needsRevalidation: true, inEditMode: true } }),
      ['Spacer:32', 'q', 'TextInput:q'],
    ],
  ])('%s', (_, given, expected) => {
    expect(shape(taskMessagesForList(given))).toEqual(expected);
  });

  it('marks messages from the edit start on as in the edit area', () => {
    const items = taskMessagesForList(
      input([bot('b1'), ask('q', 'text'), user('a'), bot('b2')], { entry: { editing: { startId: 'q' } } }),
    );
    const meta = items
      .filter((item) => item.type === undefined)
      .map((item) => [item.id, 'meta' in item && item.meta.isInEditArea]);
    expect(meta).toEqual([
      ['b1', false],
      ['q', true],
      ['a', true],
      ['b2', true],
    ]);
  });
});
