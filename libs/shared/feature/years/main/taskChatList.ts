// The render items of a task's chat: its visible messages with their meta data, the open question's
// input, the top spacer and the closing items of a finished or read-only task.
import {
  emptyMeta,
  inputItem,
  mergeBatchAnswers,
  withOffsets,
  type ChatRenderItem,
  type MessageItem,
  type MessageOfTask,
  type UnplacedItem,
} from '@quorvanta/feature/chat';
import type { TaskStateInfo } from '../state/yearsState';
import type { TaskOfYear } from '../types/year';
import {
  areTaskMessagesFinal,
  getTaskMessages,
  getVisibleTaskMessages,
  lastMessageWithRequest,
  taskEntryOf,
} from './taskMessages';
import type { YearsRoot } from './yearsRoot';

export const TOP_SPACER_HEIGHT = 32;

/** Every visible message with its meta data; from the edit's start on they are in the edit area. */
export function taskChatMessageList(
  visible: readonly MessageOfTask[],
  editStartId?: string,
): MessageItem<MessageOfTask>[] {
  const lastUser = visible.findLastIndex((message) => message.role === 'user');
  const lastBot = visible.findLastIndex((message) => message.role === 'bot');
  const editFrom = editStartId === undefined ? -1 : visible.findIndex((message) => message.id === editStartId);
  return visible.map((message, index) => {
    const inEdit = editFrom >= 0 && index >= editFrom;
    return {
      id: message.id,
      message,
      height: 0,
      offset: 0,
      meta: {
        ...emptyMeta(),
        deletable: true,
        editable: true,
        isFromUser: message.role === 'user',
        isLast: index === visible.length - 1,
        isLastFromUser: index === lastUser,
        isLastFromBot: index === lastBot,
        isEdit: inEdit,
        isInEditArea: inEdit,
      },
    };
  });
}

export interface TaskListInput {
  visible: readonly MessageOfTask[];
  all: readonly MessageOfTask[];
  entry: Pick<TaskStateInfo, 'editing'> | undefined;
  task: Pick<TaskOfYear, 'needsRevalidation' | 'inEditMode' | 'blockedBy'> | undefined;
}

export function taskMessagesForList({ visible, all, entry, task }: TaskListInput): ChatRenderItem<MessageOfTask>[] {
  const readonly = Boolean(task?.blockedBy);
  const inEditMode = Boolean(entry?.editing) || Boolean(task?.inEditMode);
  // Messages of a task that must be run again are out of date.
  if (task?.needsRevalidation && !inEditMode && !readonly) return [];
  if (visible.length === 0) return [];
  let items: UnplacedItem<MessageOfTask>[] = mergeBatchAnswers(
    taskChatMessageList(visible, entry?.editing?.startId),
    {},
    true,
  );
  const question = lastMessageWithRequest(visible);
  const last = items.at(-1);
  if (!readonly && question?.request && last && 'meta' in last && last.meta && last.type !== 'EditLoader') {
    const request = { ...question.request, messageId: question.id };
    const input = inputItem(request, question, last.meta, {}, true);
    if (input) items.push(input);
  }
  // The batch question is shown through its input and its compound.
  items = items.filter((item) => item.type !== undefined || item.message.request?.type !== 'batch');
  if (items.length > 0) items.unshift({ type: 'Spacer', id: String(TOP_SPACER_HEIGHT), height: TOP_SPACER_HEIGHT });
  if (readonly) items.push({ type: 'ReadonlyInfo', id: 'ReadonlyInfo', height: 0 });
  const unsupported = visible.some((message) => message.message?.type === 'unsupported');
  if (readonly || unsupported || areTaskMessagesFinal(all, visible))
    items.push({ type: 'SpacerBottom', id: 'SpacerBottom', height: 0 });
  return withOffsets(items);
}

const listMemo = new WeakMap<TaskStateInfo, ChatRenderItem<MessageOfTask>[]>();

/** The render items of a task's chat, computed once per state of the task. */
export function getTaskMessagesForList(
  state: YearsRoot,
  yearId?: string,
  taskId?: string,
): ChatRenderItem<MessageOfTask>[] {
  const entry = taskEntryOf(state, yearId, taskId);
  if (!entry) return [];
  let items = listMemo.get(entry);
  if (!items) {
    items = taskMessagesForList({
      visible: getVisibleTaskMessages(state, yearId, taskId),
      all: getTaskMessages(state, yearId, taskId),
      entry,
      task: entry.task,
    });
    listMemo.set(entry, items);
  }
  return items;
}
