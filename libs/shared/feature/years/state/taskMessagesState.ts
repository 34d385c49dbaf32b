// The messages of a task in the `years` slice: loading them whole, the send state of an answer and the
// chunks of a response as they are revealed.
import { actionCreatorsFor, type ActionsOf, type ReducerMap } from '@quorvanta/util';
import type { Draft } from 'immer';
import type { ChatErrorType, ClientMetadata, MessageOfTask } from '@quorvanta/feature/chat';
import type { MessagesResponse, TaskContextAssured } from '../types/year';
import { ensureTask, ensureYear, type TaskEditing, type TaskStateInfo, type YearsState } from './yearsState';

export enum TaskMessagesTypes {
  FETCH_MESSAGES_REQUESTED_V2 = 'QV/FETCH_MESSAGES_REQUESTED_V2',
  FETCH_MESSAGES_SUCCEEDED_V2 = 'QV/FETCH_MESSAGES_SUCCEEDED_V2',
  FETCH_MESSAGES_FAILED_V2 = 'QV/FETCH_MESSAGES_FAILED_V2',
  SEND_MESSAGE_REQUESTED_V2 = 'QV/SEND_MESSAGE_REQUESTED_V2',
  SEND_MESSAGE_SUCCEEDED_V2 = 'QV/SEND_MESSAGE_SUCCEEDED_V2',
  SEND_MESSAGE_FAILED_V2 = 'QV/SEND_MESSAGE_FAILED_V2',
  SEND_MESSAGE_CANCELED_V2 = 'QV/SEND_MESSAGE_CANCELED_V2',
  ADD_MESSAGES = 'QV/ADD_MESSAGES',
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
}

export type TaskMessagesActions = ActionsOf<TaskMessagesPayloads>;

/** Year refund and metadata follow every response, once the year itself is known. */
function updateYear(draft: Draft<YearsState>, yearId: string, response: MessagesResponse): void {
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

const editingFrom = (response: MessagesResponse): TaskEditing | undefined =>
  response.editingStartId ? { startId: response.editingStartId } : undefined;

export const taskMessagesReducers: ReducerMap<YearsState, TaskMessagesPayloads> = {
  [TaskMessagesTypes.FETCH_MESSAGES_REQUESTED_V2]: (draft, { yearId, taskId }) => {
    ensureTask(draft, yearId, taskId).fetchingMessages = 'requested';
  },
  [TaskMessagesTypes.FETCH_MESSAGES_SUCCEEDED_V2]: (draft, { yearId, taskId, response, editing }) => {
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
  },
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
    if (entry.task)
      entry.task.status = messages.some((message) => message.message?.type === 'finalTask') ? 'done' : 'editing';
    storeMessages(entry, messages, response, addedAt);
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
