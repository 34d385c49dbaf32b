// The messages of a task in the `years` slice: loading them whole, the send state of an answer, the
// chunks of a response as they are revealed, and editing, deleting and restarting.
import { actionCreatorsFor, type ActionsOf, type ReducerMap } from '@quorvanta/util';
import type { Draft } from 'immer';
import type { ChatErrorType, ClientMetadata, MessageOfTask } from '@quorvanta/feature/chat';
import type { DeleteMessageResponse, MessagesResponse, RestartTaskResponse, TaskContextAssured } from '../types/year';
import {
  ensureTask,
  ensureYear,
  yearsReducers,
  YearsTypes,
  type TaskEditing,
  type TaskStateInfo,
  type YearsState,
} from './yearsState';

export enum TaskMessagesTypes {
  FETCH_MESSAGES_REQUESTED_V2 = 'QV/FETCH_MESSAGES_REQUESTED_V2',
  FETCH_MESSAGES_SUCCEEDED_V2 = 'QV/FETCH_MESSAGES_SUCCEEDED_V2',
  FETCH_MESSAGES_FAILED_V2 = 'QV/FETCH_MESSAGES_FAILED_V2',
  SEND_MESSAGE_REQUESTED_V2 = 'QV/SEND_MESSAGE_REQUESTED_V2',
  SEND_MESSAGE_SUCCEEDED_V2 = 'QV/SEND_MESSAGE_SUCCEEDED_V2',
  SEND_MESSAGE_FAILED_V2 = 'QV/SEND_MESSAGE_FAILED_V2',
  SEND_MESSAGE_CANCELED_V2 = 'QV/SEND_MESSAGE_CANCELED_V2',
  ADD_MESSAGES = 'QV/ADD_MESSAGES',
  EDIT_MESSAGE_START_V2 = 'QV/EDIT_MESSAGE_START_V2',
  EDIT_MESSAGE_CANCEL_V2 = 'QV/EDIT_MESSAGE_CANCEL_V2',
  DELETE_MESSAGE_SUCCEEDED_V2 = 'QV/DELETE_MESSAGE_SUCCEEDED_V2',
  RESTART_TASK_SUCCESS_V2 = 'QV/RESTART_TASK_SUCCESS_V2',
}

export interface TaskMessagesPayloads {
  [TaskMessagesTypes.FETCH_MESSAGES_REQUESTED_V2]: TaskContextAssured;
  [TaskMessagesTypes.FETCH_MESSAGES_SUCCEEDED_V2]: TaskContextAssured & {
    response: MessagesResponse;
    editing?: TaskEditing;
  };
  [TaskMessagesTypes.FETCH_MESSAGES_FAILED_V2]: TaskContextAssured;
  [TaskMessagesTypes.SEND_MESSAGE_REQUESTED_V2]: TaskContextAssured;
  [TaskMessagesTypes.SEND_MESSAGE_SUCCEEDED_V2]: TaskContextAssured & { response: MessagesResponse };
  [TaskMessagesTypes.SEND_MESSAGE_FAILED_V2]: TaskContextAssured & { error: ChatErrorType };
  [TaskMessagesTypes.SEND_MESSAGE_CANCELED_V2]: TaskContextAssured;
  /** One chunk of a response: the response with `messages` holding the chunk only. */
  [TaskMessagesTypes.ADD_MESSAGES]: TaskContextAssured &
    MessagesResponse & {
      /** Epoch milliseconds of the moment the chunk appears as new; absent for chunks added silently. */
      addedAt?: number;
    };
  /** `messageId`: the answer to replace. */
  [TaskMessagesTypes.EDIT_MESSAGE_START_V2]: TaskContextAssured & { messageId: string };
  [TaskMessagesTypes.EDIT_MESSAGE_CANCEL_V2]: TaskContextAssured;
  [TaskMessagesTypes.DELETE_MESSAGE_SUCCEEDED_V2]: TaskContextAssured & {
    response: DeleteMessageResponse;
    messageId: string;
  };
  [TaskMessagesTypes.RESTART_TASK_SUCCESS_V2]: TaskContextAssured & { response: RestartTaskResponse };
}

export type TaskMessagesActions = ActionsOf<TaskMessagesPayloads>;

/** Year refund and metadata follow every response, once the year itself is known. */
function updateYear(draft: Draft<YearsState>, yearId: string, response: DeleteMessageResponse): void {
  const year = ensureYear(draft, yearId).year;
  if (!year) return;
  year.refund = response.refund;
  if (response.metadata) year.metadata = response.metadata;
}

/** Stores messages with the client metadata this response gives them. */
function storeMessages(
  entry: Draft<TaskStateInfo>,
  messages: readonly MessageOfTask[],
  response: MessagesResponse,
  addedAt?: number,
): void {
  messages.forEach((message, index) => {
    const metadata: ClientMetadata = { ...message.clientMetadata };
    if (response.debugInfos) metadata.debugInfos = response.debugInfos;
    if (addedAt !== undefined) metadata.added = addedAt;
    if (index > 0) metadata.previousMessageId = messages[index - 1].id;
    const gainsNothing = Object.keys(metadata).length === 0;
    entry.messageIndex[message.id] = gainsNothing ? message : { ...message, clientMetadata: metadata };
  });
}

const editingFrom = (response: DeleteMessageResponse): TaskEditing | undefined =>
  response.editingStartId ? { startId: response.editingStartId } : undefined;

/** A whole load of a task's messages; the edit state comes from the response. */
function storeLoadedMessages(
  draft: Draft<YearsState>,
  { yearId, taskId }: TaskContextAssured,
  response: MessagesResponse,
  editing: TaskEditing | undefined,
): void {
  updateYear(draft, yearId, response);
  const entry = ensureTask(draft, yearId, taskId);
  entry.messageIds = response.messages.map((message) => message.id);
  entry.progress = response.progress;
  if (editing) entry.editing = editing;
  else delete entry.editing;
  delete entry.sendError;
  entry.sendPending = false;
  entry.fetchingMessages = 'done';
  entry.metadata = response.metadata;
  storeMessages(entry, response.messages, response);
  if (entry.task) entry.task.inEditMode = Boolean(editing?.startId);
}

export const taskMessagesReducers: ReducerMap<YearsState, TaskMessagesPayloads> = {
  [TaskMessagesTypes.FETCH_MESSAGES_REQUESTED_V2]: (draft, { yearId, taskId }) => {
    ensureTask(draft, yearId, taskId).fetchingMessages = 'requested';
  },
  [TaskMessagesTypes.FETCH_MESSAGES_SUCCEEDED_V2]: (draft, { response, editing, ...context }) =>
    storeLoadedMessages(draft, context, response, editing),
  [TaskMessagesTypes.FETCH_MESSAGES_FAILED_V2]: (draft, { yearId, taskId }) => {
    ensureTask(draft, yearId, taskId).fetchingMessages = 'failed';
  },
  [TaskMessagesTypes.SEND_MESSAGE_REQUESTED_V2]: (draft, { yearId, taskId }) => {
    const entry = ensureTask(draft, yearId, taskId);
    entry.sendPending = true;
    delete entry.sendError;
  },
  [TaskMessagesTypes.SEND_MESSAGE_SUCCEEDED_V2]: (draft, { yearId, taskId, response }) => {
    updateYear(draft, yearId, response);
    const entry = ensureTask(draft, yearId, taskId);
    entry.sendPending = false;
    delete entry.sendError;
    entry.metadata = response.metadata;
    entry.progress = response.progress;
  },
  [TaskMessagesTypes.SEND_MESSAGE_FAILED_V2]: (draft, { yearId, taskId, error }) => {
    const entry = ensureTask(draft, yearId, taskId);
    entry.sendPending = false;
    entry.sendError = error;
  },
  [TaskMessagesTypes.SEND_MESSAGE_CANCELED_V2]: (draft, { yearId, taskId }) => {
    const entry = ensureTask(draft, yearId, taskId);
    entry.sendPending = false;
    delete entry.sendError;
  },
  [TaskMessagesTypes.ADD_MESSAGES]: (draft, { yearId, taskId, addedAt, ...response }) => {
    const { messages } = response;
    updateYear(draft, yearId, response);
    const entry = ensureTask(draft, yearId, taskId);
    entry.progress = response.progress;
    const patchId = entry.editing?.patchId;
    const patchAt = patchId === undefined ? -1 : entry.messageIds.indexOf(patchId);
    // The replaced answer and what followed it leave the list; the index keeps them for prefills.
    if (patchAt >= 0) entry.messageIds = entry.messageIds.slice(0, patchAt);
    // A reload may already have brought some of these; they are updated, not listed twice.
    const listed = new Set(entry.messageIds);
    entry.messageIds.push(...messages.map((message) => message.id).filter((id) => !listed.has(id)));
    entry.metadata = response.metadata;
    const editing = editingFrom(response);
    if (editing) entry.editing = editing;
    else delete entry.editing;
    if (entry.task) {
      entry.task.status = messages.some((message) => message.message?.type === 'finalTask') ? 'done' : 'editing';
      // A reply without an edit start ends the edit; the year loaded after it keeps this flag.
      entry.task.inEditMode = Boolean(editing);
    }
    storeMessages(entry, messages, response, addedAt);
  },
  [TaskMessagesTypes.EDIT_MESSAGE_START_V2]: (draft, { yearId, taskId, messageId }) => {
    const entry = ensureTask(draft, yearId, taskId);
    const at = entry.messageIds.indexOf(messageId);
    // The edit area starts at the question before the answer.
    const startId = at > 0 ? entry.messageIds[at - 1] : messageId;
    entry.editing = { startId, patchId: messageId };
    if (entry.task) entry.task.inEditMode = true;
  },
  [TaskMessagesTypes.EDIT_MESSAGE_CANCEL_V2]: (draft, { yearId, taskId }) => {
    const entry = ensureTask(draft, yearId, taskId);
    delete entry.editing;
    if (entry.task) entry.task.inEditMode = false;
    entry.sendPending = false;
    delete entry.sendError;
  },
  [TaskMessagesTypes.DELETE_MESSAGE_SUCCEEDED_V2]: (draft, { yearId, taskId, response, messageId }) => {
    updateYear(draft, yearId, response);
    const entry = ensureTask(draft, yearId, taskId);
    entry.progress = response.progress;
    const editing = editingFrom(response);
    if (editing) entry.editing = editing;
    else delete entry.editing;
    entry.metadata = response.metadata;
    entry.sendPending = false;
    delete entry.sendError;
    if (entry.task) entry.task.status = 'editing';
    // The index keeps the deleted answer: it is offered again when its question comes back.
    const at = entry.messageIds.indexOf(messageId);
    if (at >= 0) entry.messageIds = entry.messageIds.slice(0, at);
  },
  [TaskMessagesTypes.RESTART_TASK_SUCCESS_V2]: (draft, { response: { year, ...messages }, ...context }) => {
    storeLoadedMessages(draft, context, messages, undefined);
    yearsReducers[YearsTypes.FETCH_YEAR_SUCCEEDED]!(draft, { year });
  },
};

const taskMessagesAction = actionCreatorsFor<TaskMessagesPayloads>();
export const fetchMessagesRequestedV2 = taskMessagesAction(TaskMessagesTypes.FETCH_MESSAGES_REQUESTED_V2);
export const fetchMessagesSucceededV2 = taskMessagesAction(TaskMessagesTypes.FETCH_MESSAGES_SUCCEEDED_V2);
export const fetchMessagesFailedV2 = taskMessagesAction(TaskMessagesTypes.FETCH_MESSAGES_FAILED_V2);
export const sendMessageRequestedV2 = taskMessagesAction(TaskMessagesTypes.SEND_MESSAGE_REQUESTED_V2);
export const sendMessageSucceededV2 = taskMessagesAction(TaskMessagesTypes.SEND_MESSAGE_SUCCEEDED_V2);
export const sendMessageFailedV2 = taskMessagesAction(TaskMessagesTypes.SEND_MESSAGE_FAILED_V2);
export const sendMessageCanceledV2 = taskMessagesAction(TaskMessagesTypes.SEND_MESSAGE_CANCELED_V2);
export const addMessages = taskMessagesAction(TaskMessagesTypes.ADD_MESSAGES);
export const editMessageStartV2 = taskMessagesAction(TaskMessagesTypes.EDIT_MESSAGE_START_V2);
export const editMessageCancelV2 = taskMessagesAction(TaskMessagesTypes.EDIT_MESSAGE_CANCEL_V2);
export const deleteMessageSucceededV2 = taskMessagesAction(TaskMessagesTypes.DELETE_MESSAGE_SUCCEEDED_V2);
export const restartTaskSucceededV2 = taskMessagesAction(TaskMessagesTypes.RESTART_TASK_SUCCESS_V2);
