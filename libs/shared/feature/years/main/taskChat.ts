// The chat of one task: loading its messages whole, sending an answer and revealing the bot's reply in
// chunks, 400 ms apart, once animations and blockers let it.
import { ServerConflictError } from '@quorvanta/api';
import {
  acceptTaskMessages,
  buildTaskAnswer,
  createSendError,
  isValueOfRequestShape,
  isVisibleMessage,
  recoverOutOfSync,
  whenRevealAllowed,
  type BotRequest,
  type MessageOfTask,
  type OutOfSyncHandler,
  type SendOutcome,
} from '@quorvanta/feature/chat';
import { cached, events, getLoggingProvider, track } from '@quorvanta/util';
import {
  addMessages,
  fetchMessagesFailedV2,
  fetchMessagesRequestedV2,
  fetchMessagesSucceededV2,
  sendMessageCanceledV2,
  sendMessageFailedV2,
  sendMessageRequestedV2,
  sendMessageSucceededV2,
} from '../state/taskMessagesState';
import type { MessagesResponse, TaskContextAssured } from '../types/year';
import { fetchYear } from './actions';
import { yearsEvents } from './events';
import { getYear, getYearActionStatus } from './selectors';
import { getYearsServices } from './services';
import { areTaskMessagesFinal, getTaskMessages, getVisibleTaskMessages, lastOf, taskEntryOf } from './taskMessages';
import type { YearsAsyncAction, YearsRoot } from './yearsRoot';

/** Least time between sending and the answer's appearance, and between two revealed chunks. */
export const MESSAGE_PACE_MS = 400;
const SHOW_END_DELAY_MS = 250;
const REVALIDATION_NOTICE_DELAY_MS = 2000;
const RELOAD_SETTLE_MS = 100;

const delay = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

type Dispatch = Parameters<YearsAsyncAction>[0];

const withAcceptedMessages = <R extends { messages: unknown }>(response: R): R & { messages: MessageOfTask[] } => ({
  ...response,
  messages: acceptTaskMessages(response.messages),
});

const messagesRun = cached(
  async (context: TaskContextAssured, comingFrom: string | undefined, dispatch: Dispatch) => {
    dispatch(fetchMessagesRequestedV2(context));
    let response: MessagesResponse;
    try {
      response = withAcceptedMessages(
        await getYearsServices().api.fetchMessages(context.yearId, context.taskId, comingFrom),
      );
    } catch (error) {
      dispatch(fetchMessagesFailedV2(context));
      throw error;
    }
    const editing = response.editingStartId ? { startId: response.editingStartId } : undefined;
    dispatch(fetchMessagesSucceededV2({ ...context, response, editing }));
    return response;
  },
  (context, comingFrom) => JSON.stringify([context.yearId, context.taskId, comingFrom]),
);

/** Loads all messages of a task; concurrent equal calls share one request; a failure reaches the caller. */
export const fetchTaskMessages =
  (context: TaskContextAssured, comingFrom?: string): YearsAsyncAction<MessagesResponse> =>
  (dispatch) =>
    messagesRun.get()(context, comingFrom, dispatch);

export interface RevealChunk {
  messages: MessageOfTask[];
  /** A chunk that brings a visible message appears as new and scrolls the chat to its end. */
  scrolls: boolean;
}

/**
 * Cuts a response into the chunks that appear one after another: up to and including the first visible
 * message after the user's answer, then one visible message each; hidden rests come silently.
 */
export function revealChunks(messages: readonly MessageOfTask[]): RevealChunk[] {
  let lastUser = -1;
  messages.forEach((message, index) => {
    if (message.role === 'user') lastUser = index;
  });
  const chunks: RevealChunk[] = [];
  let start = 0;
  let from = lastUser + 1;
  while (start < messages.length) {
    let end = from;
    while (end < messages.length && !isVisibleMessage(messages[end])) end += 1;
    if (end >= messages.length) {
      chunks.push({ messages: messages.slice(start), scrolls: false });
      break;
    }
    chunks.push({ messages: messages.slice(start, end + 1), scrolls: true });
    start = end + 1;
    from = start;
  }
  return chunks;
}

async function showEnd(): Promise<void> {
  await events.emit('chat.willShowEnd');
  await delay(SHOW_END_DELAY_MS);
  await events.emit('chat.showEnd', { animated: true });
}

interface Reveal {
  context: TaskContextAssured;
  response: MessagesResponse;
  editWasActive: boolean;
  minimumWait: Promise<void>;
}

async function finishEdit(dispatch: Dispatch, getState: () => YearsRoot, { context, response }: Reveal) {
  const { yearId, taskId } = context;
  const version = getYear(getState(), yearId)?.version;
  void track('edit_finish', { botId: yearId, yearId, taskId, basedOn: 'tasks', version });
  dispatch(addMessages({ ...context, ...response }));
  await dispatch(fetchYear(yearId, { context: 'task' }));
  if (getYearActionStatus(getState(), yearId) === 'revalidation') {
    await delay(REVALIDATION_NOTICE_DELAY_MS);
    await yearsEvents.emit('task.revalidation', { reason: 'edit' });
  }
}

async function reveal(dispatch: Dispatch, getState: () => YearsRoot, job: Reveal): Promise<void> {
  await whenRevealAllowed();
  await job.minimumWait;
  if (job.editWasActive && !job.response.editingStartId) return finishEdit(dispatch, getState, job);
  const chunks = revealChunks(job.response.messages);
  for (const [index, chunk] of chunks.entries()) {
    if (index > 0) await delay(MESSAGE_PACE_MS);
    dispatch(
      addMessages({
        ...job.context,
        ...job.response,
        messages: chunk.messages,
        ...(chunk.scrolls && { addedAt: Date.now() }),
      }),
    );
    if (chunk.scrolls) void showEnd().catch(() => undefined);
  }
  const { yearId, taskId } = job.context;
  const state = getState();
  if (
    !job.editWasActive &&
    areTaskMessagesFinal(getTaskMessages(state, yearId, taskId), getVisibleTaskMessages(state, yearId, taskId))
  )
    await yearsEvents.emit('task.final');
}

/** Reloads the task after the back end said its chat moved on, then shows the chat's end. */
const reloadAfterConflict = (dispatch: Dispatch, context: TaskContextAssured) => async () => {
  await dispatch(fetchTaskMessages(context));
  await delay(RELOAD_SETTLE_MS);
  await events.emit('chat.showEnd', { animated: true });
};

/**
 * Answers the open question of a task. The answer and the bot's reply appear no sooner than 400 ms after
 * the start; a conflict reloads the task after telling the user; other failures leave a send error
 * whose retry sends the same answer once more.
 */
export const sendTaskMessage =
  (
    value: unknown,
    request: BotRequest,
    context: TaskContextAssured,
    onOutOfSync?: OutOfSyncHandler,
  ): YearsAsyncAction<SendOutcome> =>
  async (dispatch, getState) => {
    const minimumWait = delay(MESSAGE_PACE_MS);
    const { yearId, taskId } = context;
    const entry = taskEntryOf(getState(), yearId, taskId);
    const question = lastOf(getVisibleTaskMessages(getState(), yearId, taskId), 'bot');
    if (!question?.request) return 'skipped';
    if (!isValueOfRequestShape(request.type, value)) {
      getLoggingProvider().logMessage(`Values for request "${request.type}" are invalid`, {
        type: 'warning',
        data: { request, value },
      });
      await events.emit('sendMessage.invalid');
      return 'invalid';
    }
    const answer = buildTaskAnswer(question, request, value);
    await events.emit('chat.noControls');
    void events.emit('message.send', { value });
    dispatch(sendMessageRequestedV2(context));

    const editing = entry?.editing;
    const patchId = editing?.patchId;
    let response: MessagesResponse;
    try {
      const { api } = getYearsServices();
      response = withAcceptedMessages(
        patchId
          ? await api.editMessage(yearId, taskId, patchId, answer)
          : await api.sendMessage(yearId, taskId, question.id, answer),
      );
    } catch (error) {
      if (error instanceof ServerConflictError) {
        dispatch(sendMessageCanceledV2(context));
        await recoverOutOfSync(reloadAfterConflict(dispatch, context), onOutOfSync);
        return 'sent';
      }
      const retry = () => dispatch(sendTaskMessage(value, request, context, onOutOfSync));
      dispatch(sendMessageFailedV2({ ...context, error: createSendError(patchId ?? question.id, retry) }));
      return 'failed';
    }
    dispatch(sendMessageSucceededV2({ ...context, response }));
    const job: Reveal = { context, response, editWasActive: Boolean(editing), minimumWait };
    void reveal(dispatch, getState, job).catch((error: unknown) =>
      getLoggingProvider().logException(error, { type: 'error', data: { yearId, taskId } }),
    );
    return 'sent';
  };
