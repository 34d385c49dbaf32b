// Operations that act on the chat on screen, in whichever generation it is.
import type {
  AnyMessage,
  BotRequest,
  Message,
  MessageInfo,
  OutOfSyncHandler,
  SendOutcome,
} from '@quorvanta/feature/chat';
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

/** The task of the chat on screen, when the latest task context names both a year and a task. */
const taskOnScreen = (state: BridgeRoot) => {
  const { yearId, taskId } = yearsSelectors.getLatestTaskContext(state);
  return yearId && taskId ? { yearId, taskId } : undefined;
};

/** Deletes an answer of the chat on screen and everything after it. */
export const deleteAnswer =
  (answer: AnyMessage): BridgeAction<void> =>
  async (dispatch, getState) => {
    const task = taskOnScreen(getState());
    if (task) await dispatch(yearsActions.deleteTaskAnswer(task, answer.id));
    else await dispatch(legacyChatActions.deleteLegacyAnswer(answer as Message));
  };

/** Deletes the user's last answer of the chat on screen; false when there is none to delete. */
export const deleteLastAnswer = (): BridgeAction<boolean> => async (dispatch, getState) => {
  const answer = getLastMessageFromUser(getState());
  if (!answer || (!taskOnScreen(getState()) && (answer as Message).undeletable)) return false;
  await dispatch(deleteAnswer(answer));
  return true;
};

/** Starts editing an answer of the task on screen; legacy chats have their own edit flow. */
export const editStart =
  (answer: AnyMessage): BridgeAction<void> =>
  async (dispatch, getState) => {
    const task = taskOnScreen(getState());
    if (task) await dispatch(yearsActions.editStart(task, answer.id));
    else await dispatch(legacyChatActions.editMessage(answer as Message));
  };

/** Cancels the edit of the chat on screen. */
export const editCancel = (): BridgeAction<void> => async (dispatch, getState) => {
  const task = taskOnScreen(getState());
  if (task) await dispatch(yearsActions.editCancel(task.yearId, task.taskId));
  else await dispatch(legacyChatActions.cancelEditMessage());
};

/** Restarts what is on screen: the task, or the whole chat of a legacy year. */
export const deleteMessages = (): BridgeAction<void> => async (dispatch, getState) => {
  const task = taskOnScreen(getState());
  if (task) await dispatch(yearsActions.restartTask(task));
  else await dispatch(legacyChatActions.deleteMessages());
};

/** Deletes every answer of a year: a legacy year's chat or a task-based year's tasks; unknown years stay. */
export const resetYear =
  (yearId: string): BridgeAction<void> =>
  async (dispatch, getState) => {
    const year = yearsSelectors.getYear(getState(), yearId);
    if (!year) return;
    if (year.legacy) await dispatch(legacyChatActions.deleteMessages(yearId));
    else await dispatch(yearsActions.restartYear(yearId));
  };

/** Loads the chat on screen anew, as the back end has it (after it turned out to have moved on). */
export const reloadChat = (): BridgeAction<void> => async (dispatch, getState) => {
  const task = taskOnScreen(getState());
  if (!task) return dispatch(legacyChatActions.switchBot());
  await Promise.all([
    dispatch(yearsActions.fetchYear(task.yearId, { context: 'task' })),
    dispatch(yearsActions.fetchTaskMessages(task)),
  ]);
};
