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
import {
  editMessageStarted,
  sendMessageDone,
  sendMessageError,
  sendMessagePending,
  type EditingState,
} from '../state/chatState';
import { userIdOf, type ChatAsyncAction, type ChatRoot } from './chatRoot';
import { switchBot } from './paging';
import { replayEditMessages, unlockBot } from './rollback';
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

/** The edited answer was the user's last one: nothing the user said followed it. */
function editsLastAnswer(editing: EditingState, userId: string | undefined): boolean {
  const { list, lists, index } = editing.messagesBackup;
  const later = [...list.slice(1), ...lists.flat()];
  return !later.some((id) => index[id]?.from === userId);
}

/**
 * Before the changed answer of a started edit is posted: the bot is put back into editing and the old
 * answer is marked as edited. From then on the edit cannot be cancelled any more.
 */
async function markEdited(dispatch: Dispatch, getState: () => ChatRoot, editing: EditingState): Promise<void> {
  const old = editing.messagesBackup.index[editing.messageId];
  await dispatch(unlockBot());
  if (old) await getLegacyChatServices().api.editMessage(old, { botId: old.botId, version: old.version });
  dispatch(editMessageStarted({ fast: editsLastAnswer(editing, userIdOf(getState())) }));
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
      const { editing } = getState().chat;
      if (editing) await markEdited(dispatch, getState, editing);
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
    const replay = getIsInEditMode(getState());
    await api.emitMessages(messages);
    dispatch(sendMessageDone({ messages, editModeActive: response.editModeActive }));
    const last = messages.at(-1);
    if (replay && last)
      void dispatch(replayEditMessages(last.id, response.editModeActive === false)).catch((error: unknown) =>
        getLoggingProvider().logException(error, { type: 'warning' }),
      );
    return 'sent';
  };
