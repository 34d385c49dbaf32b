// Derived values over one task's messages. Each list is computed once per state of the task's entry,
// so screens subscribing to it re-render only when the task changed.
import { isVisibleMessage, type BotRequest, type MessageOfTask } from '@quorvanta/feature/chat';
import type { TaskStateInfo } from '../state/yearsState';
import type { YearsRoot } from './yearsRoot';

export const taskEntryOf = (state: YearsRoot, yearId?: string, taskId?: string): TaskStateInfo | undefined =>
  yearId === undefined || taskId === undefined ? undefined : state.years.yearIndex[yearId]?.taskIndex[taskId];

/** Memoises a derivation of a task entry on the entry's identity (immutable updates give a new one). */
function perEntry<R>(derive: (entry: TaskStateInfo) => R, empty: R) {
  const memo = new WeakMap<TaskStateInfo, R>();
  return (entry: TaskStateInfo | undefined): R => {
    if (!entry) return empty;
    let value = memo.get(entry);
    if (value === undefined) {
      value = derive(entry);
      memo.set(entry, value);
    }
    return value;
  };
}

const NO_MESSAGES: MessageOfTask[] = [];

const messagesOf = perEntry(
  (entry) => entry.messageIds.map((id) => entry.messageIndex[id]).filter((m): m is MessageOfTask => Boolean(m)),
  NO_MESSAGES,
);

/** A client-side edit is active while its patched answer is still in the list. */
export const hasClientEdit = (entry: Pick<TaskStateInfo, 'editing' | 'messageIds'> | undefined): boolean =>
  Boolean(entry?.editing?.patchId && entry.messageIds.includes(entry.editing.patchId));

const visibleOf = perEntry((entry) => {
  const messages = messagesOf(entry);
  const patchId = hasClientEdit(entry) ? entry.editing!.patchId : undefined;
  const shown =
    patchId === undefined
      ? messages
      : messages.slice(
          0,
          messages.findIndex((m) => m.id === patchId),
        );
  return shown.filter(isVisibleMessage);
}, NO_MESSAGES);

export const getTaskMessages = (state: YearsRoot, yearId?: string, taskId?: string): MessageOfTask[] =>
  messagesOf(taskEntryOf(state, yearId, taskId));

/** The visible messages; during a client-side edit only those before the answer being replaced. */
export const getVisibleTaskMessages = (state: YearsRoot, yearId?: string, taskId?: string): MessageOfTask[] =>
  visibleOf(taskEntryOf(state, yearId, taskId));

export const lastOf = (messages: readonly MessageOfTask[], role?: MessageOfTask['role']) => {
  for (let i = messages.length - 1; i >= 0; i--)
    if (role === undefined || messages[i].role === role) return messages[i];
  return undefined;
};

export const getTaskLastMessage = (state: YearsRoot, yearId?: string, taskId?: string) =>
  lastOf(getVisibleTaskMessages(state, yearId, taskId));

export const getTaskLastMessageFromBot = (state: YearsRoot, yearId?: string, taskId?: string) =>
  lastOf(getVisibleTaskMessages(state, yearId, taskId), 'bot');

export const getTaskLastMessageFromUser = (state: YearsRoot, yearId?: string, taskId?: string) =>
  lastOf(getVisibleTaskMessages(state, yearId, taskId), 'user');

/** The last visible message with a request, unless a user message follows it. */
export function lastMessageWithRequest(visible: readonly MessageOfTask[]): MessageOfTask | undefined {
  for (let i = visible.length - 1; i >= 0; i--) {
    if (visible[i].role === 'user') return undefined;
    if (visible[i].request) return visible[i];
  }
  return undefined;
}

const requestOf = perEntry((entry): BotRequest | undefined => {
  const message = lastMessageWithRequest(visibleOf(entry));
  return message?.request && { ...message.request, messageId: message.id };
}, undefined);

/** The open question's request, with `messageId` naming the message that carries it. */
export const getTaskRequest = (state: YearsRoot, yearId?: string, taskId?: string): BotRequest | undefined =>
  requestOf(taskEntryOf(state, yearId, taskId));

export const getTaskSendPending = (state: YearsRoot, yearId?: string, taskId?: string): boolean =>
  taskEntryOf(state, yearId, taskId)?.sendPending ?? false;

export const getTaskSendError = (state: YearsRoot, yearId?: string, taskId?: string) =>
  taskEntryOf(state, yearId, taskId)?.sendError;

export const getTaskFetchingMessages = (state: YearsRoot, yearId?: string, taskId?: string) =>
  taskEntryOf(state, yearId, taskId)?.fetchingMessages ?? 'none';

export const getTaskMessageIndex = (state: YearsRoot, yearId?: string, taskId?: string) =>
  taskEntryOf(state, yearId, taskId)?.messageIndex;

/** Where a "client-change-bot" action sends the user: a task-based year, or a legacy year's chat. */
export interface ChangeBotTarget {
  yearId?: string;
  botId?: string;
  legacy: boolean;
}

/** The latest "client-change-bot" action of the messages, when any carries one. */
export function changeBotTargetOf(all: readonly MessageOfTask[]): ChangeBotTarget | undefined {
  for (let i = all.length - 1; i >= 0; i--) {
    const request = all[i].request;
    if (request?.type !== 'action') continue;
    const action = (request.actions ?? []).findLast((candidate) => candidate.type === 'client-change-bot');
    if (!action) continue;
    const payload = (action.payload ?? {}) as { yearId?: unknown; botId?: unknown; legacy?: unknown };
    const text = (value: unknown) => (typeof value === 'string' && value !== '' ? value : undefined);
    return { yearId: text(payload.yearId), botId: text(payload.botId), legacy: payload.legacy === true };
  }
  return undefined;
}

/** A task's chat is final when it shows the task's closing message or moves on to another year. */
export function areTaskMessagesFinal(all: readonly MessageOfTask[], visible: readonly MessageOfTask[]): boolean {
  return visible.some((message) => message.message?.type === 'finalTask') || changeBotTargetOf(all) !== undefined;
}

const changeBotOf = perEntry((entry) => changeBotTargetOf(messagesOf(entry)), undefined);

/** The year the task's messages move on to, from their latest "client-change-bot" action. */
export const getTaskChangeBotTarget = (state: YearsRoot, yearId?: string, taskId?: string) =>
  changeBotOf(taskEntryOf(state, yearId, taskId));

export const getTaskMessagesFinal = (state: YearsRoot, yearId?: string, taskId?: string): boolean =>
  areTaskMessagesFinal(getTaskMessages(state, yearId, taskId), getVisibleTaskMessages(state, yearId, taskId));
