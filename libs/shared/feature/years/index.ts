// Public surface of the years feature: records, the slice, the version-2 endpoints, the operations
// (plain and bound to the store) and the selectors (plain, bound to the store and as screen subscriptions).
import { bindAllSelectors, bindAllToState, useSelector } from '@quorvanta/util';
import * as actions from './main/actions';
import * as selectors from './main/selectors';
import * as taskChat from './main/taskChat';
import * as taskEdit from './main/taskEdit';
import * as taskMessages from './main/taskMessages';
import { getTaskMessagesForList } from './main/taskChatList';
import type { TaskOfYear, Year } from './types/year';
import type { YearsRoot } from './main/yearsRoot';

export * from './types/year';
export * from './types/sticker';
export * from './state/yearsState';
export * from './state/taskMessagesState';
export * from './main/sticker';
export * from './main/endpoints';
export * from './main/events';
export * from './main/rules';
export * from './main/overview';
export * from './main/services';
export { revealChunks, MESSAGE_PACE_MS, type RevealChunk } from './main/taskChat';
export { taskChatMessageList, taskMessagesForList, TOP_SPACER_HEIGHT } from './main/taskChatList';
export {
  hasClientEdit,
  lastMessageWithRequest,
  areTaskMessagesFinal,
  changeBotTargetOf,
  type ChangeBotTarget,
} from './main/taskMessages';
export { isSignedIn } from './main/actions';
export type { YearsRoot, YearsAsyncAction } from './main/yearsRoot';

/** Action creators, for dispatching inside other asynchronous actions. */
export const yearsActions = { ...actions, ...taskChat, ...taskEdit };
/** Selectors over the full state. */
export const yearsSelectors = { ...selectors, ...taskMessages, getTaskMessagesForList };

export const { fetchYears, fetchYearsWithFlags, fetchYear, restartYear, updateTaskContext, fetchMessageInfo } =
  bindAllToState({
    fetchYears: actions.fetchYears,
    fetchYearsWithFlags: actions.fetchYearsWithFlags,
    fetchYear: actions.fetchYear,
    restartYear: actions.restartYear,
    updateTaskContext: actions.updateTaskContext,
    fetchMessageInfo: actions.fetchMessageInfo,
  });

export const { fetchTaskMessages, sendTaskMessage, editStart, editCancel, deleteTaskAnswer, restartTask } =
  bindAllToState({
    fetchTaskMessages: taskChat.fetchTaskMessages,
    sendTaskMessage: taskChat.sendTaskMessage,
    editStart: taskEdit.editStart,
    editCancel: taskEdit.editCancel,
    deleteTaskAnswer: taskEdit.deleteTaskAnswer,
    restartTask: taskEdit.restartTask,
  });

/** Every selector over the current state of the global store, under the same names. */
export const {
  getYear,
  getYears,
  getYearsForList,
  getMappedYearId,
  getYearParam,
  getYearIsLegacy,
  getYearVersion,
  getTasks,
  getTask,
  getTasksMeta,
  getActiveTask,
  getNextTask,
  getReadyForSubmission,
  getSubmitReady,
  getMandatoryReason,
  getRevalidationOriginTask,
  getTaskProgress,
  getTaskIsReadonly,
  getIntroTask,
  getEditTask,
  getAllTasksDone,
  getHasStartedWithYear,
  getYearActionStatus,
  getWasDeliveredBefore,
  getWasSubmitted,
  getSubmitId,
  getSubmitIdOfLastDelivered,
  getRefund,
  getCorrectedRefund,
  getLatestTaskContext,
  getTaskContextYearId,
  getActiveYearId,
  getActiveYear,
  getFetchingYears,
} = bindAllSelectors<YearsRoot, typeof selectors>(selectors);

export const useTaskMessagesForList = (yearId?: string, taskId?: string) =>
  useSelector((state: YearsRoot) => getTaskMessagesForList(state, yearId, taskId));
export const useTaskRequest = (yearId?: string, taskId?: string) =>
  useSelector((state: YearsRoot) => taskMessages.getTaskRequest(state, yearId, taskId));
export const useTaskFetchingMessages = (yearId?: string, taskId?: string) =>
  useSelector((state: YearsRoot) => taskMessages.getTaskFetchingMessages(state, yearId, taskId));

export const useYears = (): Year[] => useSelector(selectors.getYears, shallowEqual);
export const useYear = (yearId?: string): Year | undefined =>
  useSelector((state: YearsRoot) => selectors.getYear(state, yearId));
export const useTasks = (yearId?: string): TaskOfYear[] =>
  useSelector((state: YearsRoot) => selectors.getTasks(state, yearId), shallowEqual);
export const useTask = (yearId?: string, taskId?: string): TaskOfYear | undefined =>
  useSelector((state: YearsRoot) => selectors.getTask(state, yearId, taskId));
export const useFetchingYears = () => useSelector(selectors.getFetchingYears);
export const useActiveYearId = () => useSelector(selectors.getActiveYearId);
export const useLatestTaskContext = () => useSelector(selectors.getLatestTaskContext);
export const useYearActionStatus = (yearId?: string) =>
  useSelector((state: YearsRoot) => selectors.getYearActionStatus(state, yearId));

function shallowEqual<T>(a: readonly T[], b: readonly T[]): boolean {
  return a.length === b.length && a.every((item, i) => item === b[i]);
}
