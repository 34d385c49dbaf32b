// Answering the open question of a legacy chat: the answer is posted to `chat` with its request's
// `responseId`, and what comes back goes through the display queue.
import { ServerConflictError } from '@quorvanta/api';
import {
  acceptLegacyMessages,
  buildLegacyAnswer,
  createSendError,
  isValueOfRequestShape,
  recoverOutOfSync,
  type BotRequest,
  type Message,
  type OutOfSyncHandler,
  type SendOutcome,
} from '@quorvanta/feature/chat';
import { events, getLoggingProvider, getYearId } from '@quorvanta/util';
import { sendMessageDone, sendMessageError, sendMessagePending } from '../state/chatState';
import type { ChatAsyncAction, ChatRoot } from './chatRoot';
import { switchBot } from './paging';
import { getIsInEditMode, getLastMessageFromBot, getLastMessageFromUser } from './selectors';
import { getLegacyChatServices } from './services';

type Dispatch = Parameters<ChatAsyncAction>[0];

/**
 * After a conflict: when the newest page continues what is stored without a gap, it is simply shown;
 * otherwise the user is told and the chat is loaded anew.
 */
async function recoverFromConflict(
  dispatch: Dispatch,
  getState: () => ChatRoot,
  onOutOfSync: OutOfSyncHandler | undefined,
): Promise<void> {
  const botId = getYearId();
  if (!botId) throw new Error('No yearId found in sendMessage');
  const { api } = getLegacyChatServices();
  const page = acceptLegacyMessages((await api.fetchMessages({ botId })).messages);
  const stored = getState().chat.messages.index;
  let seenNew = false;
  let gap = false;
  let seenKnown = false;
  for (const message of page) {
    if (stored[message.id]) {
      seenKnown = true;
      if (seenNew) gap = true;
    } else seenNew = true;
  }
  if (!getIsInEditMode(getState()) && !gap && seenKnown && seenNew) await api.emitMessages(page);
  else await recoverOutOfSync(() => dispatch(switchBot(botId)), onOutOfSync);
}

/** Posts the answer to the open question; returns without effect when it was already answered. */
export const sendLegacyMessage =
  (value: unknown, request: BotRequest, onOutOfSync?: OutOfSyncHandler): ChatAsyncAction<SendOutcome> =>
  async (dispatch, getState) => {
    const state = getState();
    const question = getLastMessageFromBot(state);
    const lastAnswer = getLastMessageFromUser(state);
    if (!question?.request) return 'skipped';
    if (request.responseId !== question.request.responseId) return 'skipped';
    if (lastAnswer?.response && lastAnswer.response.id === request.responseId) return 'skipped';
    if (!isValueOfRequestShape(request.type, value)) {
      getLoggingProvider().logMessage(`Values for request "${request.type}" are invalid`, {
        type: 'warning',
        data: { request, value },
      });
      await events.emit('sendMessage.invalid');
      return 'invalid';
    }
    const answer = buildLegacyAnswer(question, request, value, getIsInEditMode(state));
    await events.emit('chat.noControls');
    void events.emit('message.send', { value });
    dispatch(sendMessagePending({ id: question.id }));
    const { api } = getLegacyChatServices();
    const failed = (): SendOutcome => {
      const retry = () => dispatch(sendLegacyMessage(value, request, onOutOfSync));
      dispatch(sendMessageError(createSendError(question.id, retry)));
      return 'failed';
    };
    let response: { messages: Message[]; editModeActive?: boolean };
    try {
      response = await api.sendMessage(answer);
    } catch (error) {
      if (!(error instanceof ServerConflictError)) return failed();
      try {
        await recoverFromConflict(dispatch, getState, onOutOfSync);
      } catch (recoveryError) {
        getLoggingProvider().logException(recoveryError, { type: 'warning' });
        return failed();
      }
      dispatch(sendMessageDone({ messages: [], editModeActive: false }));
      return 'sent';
    }
    const messages = acceptLegacyMessages(response.messages);
    await api.emitMessages(messages);
    dispatch(sendMessageDone({ messages, editModeActive: response.editModeActive }));
    return 'sent';
  };

/** Deletes an answer of the legacy chat (and what followed it), then loads the chat anew. */
export const deleteLegacyAnswer =
  (message: Message): ChatAsyncAction =>
  async (dispatch) => {
    await getLegacyChatServices().api.deleteMessage(message, { botId: message.botId, version: message.version });
    await dispatch(switchBot(message.botId));
  };
