// Rolling a legacy chat back: deleting an answer (and what followed it), deleting the whole chat of a
// bot, putting a submitted bot back into editing, and the client side of an edit of an earlier answer
// (its start, its cancel, the replay of the old history after the changed answer was posted, its end).
import { errorCode } from '@quorvanta/api';
import { acceptLegacyMessages, EditState, isVisibleMessage, type Message } from '@quorvanta/feature/chat';
import { events, getLoggingProvider, getYearId, track } from '@quorvanta/util';
import {
  chatTransitionEnd,
  chatTransitionStart,
  deleteMessageFailed,
  deleteMessageFailedRecover,
  deleteMessageRequested,
  deleteMessagesFailed,
  deleteMessagesRequested,
  deleteMessagesSucceeded,
  deleteMessageSucceeded,
  editMessageCancel,
  editMessageFinishedTransitionMove,
  editMessageStartAction,
  editMessageStartTransitionMove,
  fetchEditMessagesRequested,
  fetchEditMessagesSucceeded,
  processEditMessagesRequested,
  unlockBotAction,
} from '../state/chatState';
import { userIdOf, type ChatAsyncAction } from './chatRoot';
import { fetchMessages, fetchSections, switchBot } from './paging';
import { getActiveBot, getCurrentMessages, getIsDisplayingLastMessages, getLastMessageFromUser } from './selectors';
import { getLegacyChatServices } from './services';

export const DELETE_RECOVER_MS = 2000;
const EDIT_START_PAUSE_MS = 100;
const TRANSITION_SETTLE_MS = 100;
const TRANSITION_MS = 500;
export const REPLAY_PAGE_PAUSE_MS = 1000;
const REPLAY_PAGE_SIZE = 20;

const delay = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));
const warn = (message: string) => getLoggingProvider().logMessage(message, { type: 'warning' });

/** Puts a submitted bot back into editing on the server; open and editing bots need nothing. */
export const unlockBot =
  (noStateChange = false): ChatAsyncAction =>
  async (dispatch, getState) => {
    const botId = getYearId();
    if (!botId) {
      warn('No yearId found in unlockBot');
      return;
    }
    const { botStatus } = getActiveBot(getState());
    if (botStatus.status === 'open' || botStatus.status === 'editing') return;
    await getLegacyChatServices().api.unlockBot(botId, botStatus.submitId);
    if (!noStateChange) dispatch(unlockBotAction({ botId }));
  };

/**
 * Deletes an answer (by default the user's last one) and everything after it; its question comes back
 * with the old answer filled in. A failure without a value clears its mark after a pause; one with a
 * value means the chat is out of sync (deleted elsewhere, for example) and the newest page is reloaded.
 */
export const deleteLegacyAnswer =
  (answer?: Message): ChatAsyncAction =>
  async (dispatch, getState) => {
    const message = answer ?? getLastMessageFromUser(getState());
    if (!message || message.undeletable || message.deleting || !message.response?.id) return;
    const lastShown = getIsDisplayingLastMessages(getState());
    dispatch(deleteMessageRequested({ message }));
    try {
      await dispatch(unlockBot(true));
      await getLegacyChatServices().api.deleteMessage(message, { botId: message.botId, version: message.version });
    } catch (error) {
      dispatch(deleteMessageFailed({ message, error }));
      if (error === undefined || error === null) {
        await delay(DELETE_RECOVER_MS);
        dispatch(deleteMessageFailedRecover({ message }));
      } else if (errorCode(error) !== 401) await dispatch(fetchMessages());
      return;
    }
    await events.emit('message.delete');
    dispatch(deleteMessageSucceeded({ message }));
    if (!lastShown) await dispatch(fetchSections());
  };

/** Deletes the whole chat of a bot (by default the active one) and loads the active bot anew. */
export const deleteMessages =
  (botId: string | undefined = getYearId()): ChatAsyncAction =>
  async (dispatch) => {
    dispatch(deleteMessagesRequested());
    if (!botId) {
      warn('No yearId found in deleteMessages');
      // Nothing was requested: the chat must not look as if it were loading.
      dispatch(deleteMessagesFailed({}));
      return;
    }
    try {
      await getLegacyChatServices().api.deleteMessages(botId);
    } catch (error) {
      dispatch(deleteMessagesFailed({ error }));
      throw error;
    }
    dispatch(deleteMessagesSucceeded({ botId }));
    await dispatch(switchBot(getYearId()));
  };

/** Frames a change of the list: controls go, the change applies, and the list settles. */
async function transition(dispatch: Parameters<ChatAsyncAction>[0], apply: () => void, immediately: boolean) {
  if (immediately) {
    apply();
    await events.emit('chat.showEnd', { animated: false });
    return;
  }
  dispatch(chatTransitionStart());
  await events.emit('chat.noControls');
  await delay(TRANSITION_SETTLE_MS);
  apply();
  await delay(TRANSITION_MS);
  dispatch(chatTransitionEnd());
}

/** The question an answer belongs to: the closest bot message with text before it. */
function questionBefore(messages: readonly Message[], answerId: string, userId?: string): Message | undefined {
  const at = messages.findIndex((message) => message.id === answerId);
  for (let i = at - 1; i >= 0; i--) {
    const message = messages[i];
    if (message.from !== userId && isVisibleMessage(message) && message.message?.text) return message;
  }
  return undefined;
}

/** The move of an edit start under way: a cancel waits for it, or the move would cut the restored chat. */
let editStartMove: Promise<void> | undefined;

/**
 * Starts editing an earlier answer: the chat ends at its question again (marked as the edit's start)
 * and the input offers the old answer. Nothing is sent before the changed answer is posted.
 */
export const editMessage =
  (answer: Message, immediately = false): ChatAsyncAction =>
  async (dispatch, getState) => {
    const start = questionBefore(getCurrentMessages(getState()), answer.id, userIdOf(getState()));
    if (!start) return;
    void track('edit_start', { botId: answer.botId, yearId: answer.botId, basedOn: 'chat', nodeId: answer.nodeId });
    dispatch(editMessageStartAction({ startId: start.id, message: answer, immediately }));
    const move = (async () => {
      if (!immediately) await delay(EDIT_START_PAUSE_MS);
      await transition(
        dispatch,
        () => {
          void events.emit('message.delete');
          dispatch(editMessageStartTransitionMove({ startId: start.id, messageId: answer.id }));
        },
        immediately,
      );
    })();
    editStartMove = move;
    try {
      await move;
    } finally {
      if (editStartMove === move) editStartMove = undefined;
    }
    const startIndex = getCurrentMessages(getState()).findIndex((message) => message.id === start.id);
    dispatch(editMessageFinishedTransitionMove({ startId: start.id, messageId: answer.id, startIndex }));
  };

/** Undoes a started edit before the changed answer was posted; afterwards there is nothing to undo. */
export const cancelEditMessage = (): ChatAsyncAction => async (dispatch, getState) => {
  await editStartMove;
  const { editing } = getState().chat;
  if (!editing) return;
  const answer = editing.messagesBackup.index[editing.messageId];
  const botId = answer?.botId ?? getYearId();
  if (!botId) return;
  void track('edit_cancel', { botId, yearId: botId, basedOn: 'chat', nodeId: answer?.nodeId });
  await transition(dispatch, () => dispatch(editMessageCancel({ botId })), false);
};

/** Leaves edit mode at its end (after the last edit loader finished); every edit marker goes. */
export const finishEditMessage = (): ChatAsyncAction => async (dispatch, getState) => {
  const botId = getYearId();
  if (!botId) {
    warn('No yearId found in finishEditMessage');
    return;
  }
  void track('edit_finish', { botId, yearId: botId, basedOn: 'chat' });
  const lastShown = getCurrentMessages(getState())
    .filter((message) => message.editState !== EditState.OLD && isVisibleMessage(message))
    .at(-1);
  dispatch(editMessageCancel({ botId, id: lastShown?.id }));
};

/**
 * After the changed answer was posted: loads the old history the back end replays, page by page, and
 * hands it to the display queue; every replayed message without a marker ends the replay (LAST).
 * `editEnded`: the answer's reply already closed the edit on the server; with nothing left to replay,
 * no edit loader will ever finish it, so it is finished here.
 */
export const replayEditMessages =
  (after: string, editEnded = false): ChatAsyncAction =>
  async (dispatch) => {
    const botId = getYearId();
    if (!botId) return;
    const { api } = getLegacyChatServices();
    dispatch(fetchEditMessagesRequested());
    let from = after;
    for (let first = true; ; first = false) {
      let received: Message[];
      let hasMoreAfter: boolean | undefined;
      try {
        const page = await api.fetchMessages({ botId, after: from, limitAfter: REPLAY_PAGE_SIZE });
        received = acceptLegacyMessages(page.messages);
        hasMoreAfter = page.hasMoreAfter;
      } catch (error) {
        // The replay stops where it is; what was shown stays.
        dispatch(fetchEditMessagesSucceeded());
        throw error;
      }
      const last = received.at(-1);
      if (first && !last && editEnded) {
        dispatch(fetchEditMessagesSucceeded());
        await dispatch(finishEditMessage());
        return;
      }
      const goesOn = last !== undefined && (Boolean(hasMoreAfter) || last.editState === EditState.OLD);
      if (!goesOn) dispatch(fetchEditMessagesSucceeded());
      if (last) {
        if (first) dispatch(processEditMessagesRequested());
        await api.emitMessages(
          received.map((message) =>
            message.editState === undefined ? { ...message, editState: EditState.LAST } : message,
          ),
        );
      }
      if (!goesOn) return;
      from = last.id;
      await delay(REPLAY_PAGE_PAUSE_MS);
    }
  };
