// Operations that act on the chat on screen, in whichever generation it is.
import type { BotRequest, Message, MessageInfo, OutOfSyncHandler, SendOutcome } from '@quorvanta/feature/chat';
import { yearsActions, yearsSelectors } from '@quorvanta/feature/years';
import { legacyChatActions } from '@quorvanta/sdk';
import type { AsyncAction } from '@quorvanta/util';
import { getLastMessageFromUser, type BridgeRoot } from './selectors';

type BridgeAction<R> = AsyncAction<R, BridgeRoot>;

/** Sends the answer: to the task when both its year and task are known, else to the legacy chat. */
export const sendMessage =
  (
    value: unknown,
    request: BotRequest,
    options: { onOutOfSync?: OutOfSyncHandler; yearId?: string; taskId?: string } = {},
  ): BridgeAction<SendOutcome> =>
  (dispatch) => {
    const { yearId, taskId, onOutOfSync } = options;
    return yearId && taskId
      ? dispatch(yearsActions.sendTaskMessage(value, request, { yearId, taskId }, onOutOfSync))
      : dispatch(legacyChatActions.sendLegacyMessage(value, request, onOutOfSync));
  };

/** Loads the help text of a message of the chat on screen. */
export const fetchMessageInfo =
  (messageId: string): BridgeAction<MessageInfo | undefined> =>
  (dispatch, getState) => {
    const { yearId, taskId } = yearsSelectors.getLatestTaskContext(getState());
    return yearId && taskId
      ? dispatch(yearsActions.fetchMessageInfo(yearId, taskId, messageId))
      : dispatch(legacyChatActions.fetchMessageInfo(messageId));
  };

/** Deletes the user's last answer of the chat on screen; false when there is none to delete. */
export const deleteLastAnswer = (): BridgeAction<boolean> => async (dispatch, getState) => {
  const answer = getLastMessageFromUser(getState());
  if (!answer) return false;
  const { yearId, taskId } = yearsSelectors.getLatestTaskContext(getState());
  if (yearId && taskId) await dispatch(yearsActions.deleteTaskAnswer({ yearId, taskId }, answer.id));
  else {
    const legacy = answer as Message;
    if (legacy.undeletable) return false;
    await dispatch(legacyChatActions.deleteLegacyAnswer(legacy));
  }
  return true;
};
