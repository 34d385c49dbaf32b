// Changing a task's earlier answers: starting and cancelling an edit (a client-side one is undone
// locally, a server-side one is aborted), deleting an answer and restarting the task.
import { events, track } from '@quorvanta/util';
import {
  deleteMessageSucceededV2,
  editMessageCancelV2,
  editMessageStartV2,
  restartTaskSucceededV2,
} from '../state/taskMessagesState';
import { fetchYearSucceeded } from '../state/yearsState';
import type { TaskContextAssured } from '../types/year';
import { yearsEvents } from './events';
import { getYearActionStatus, getYearVersion } from './selectors';
import { getYearsServices } from './services';
import { fetchTaskMessages } from './taskChat';
import { hasClientEdit, taskEntryOf } from './taskMessages';
import type { YearsAsyncAction } from './yearsRoot';

/** Hides the answer and what followed it and offers its question again; nothing is sent yet. */
export const editStart =
  (context: TaskContextAssured, messageId: string): YearsAsyncAction =>
  async (dispatch, getState) => {
    const { yearId, taskId } = context;
    const version = getYearVersion(getState(), yearId);
    void track('edit_start', { botId: yearId, yearId, taskId, basedOn: 'tasks', nodeId: messageId, version });
    dispatch(editMessageStartV2({ ...context, messageId }));
  };

/**
 * Ends the task's edit without keeping it. A client-side edit is undone locally; otherwise the back end
 * rolls the year back, the edited task is loaded again and the other tasks keep what they showed (each
 * is loaded anew when opened). A failing abort reaches the caller and changes nothing.
 */
export const editCancel =
  (yearId: string, taskId?: string): YearsAsyncAction =>
  async (dispatch, getState) => {
    const entry = taskEntryOf(getState(), yearId, taskId);
    const version = getYearVersion(getState(), yearId);
    const nodeId = entry?.editing?.startId ?? 'unknown';
    void track('edit_cancel', { botId: yearId, yearId, taskId, basedOn: 'tasks', nodeId, version });
    if (taskId && hasClientEdit(entry)) {
      dispatch(editMessageCancelV2({ yearId, taskId }));
      return;
    }
    const { year } = await getYearsServices().api.cancelEdit(yearId);
    dispatch(fetchYearSucceeded({ year, resetMessagesOf: taskId }));
    if (taskId) await dispatch(fetchTaskMessages({ yearId, taskId }));
  };

/** Deletes an answer of a task and what followed it; its question is asked again. */
export const deleteTaskAnswer =
  (context: TaskContextAssured, messageId: string): YearsAsyncAction =>
  async (dispatch) => {
    const response = await getYearsServices().api.deleteMessage(context.yearId, context.taskId, messageId);
    void events.emit('chat.willShowEnd').catch(() => undefined);
    dispatch(deleteMessageSucceededV2({ ...context, response, messageId }));
  };

/** Deletes every answer of a task; tasks that read its facts are announced for another look at once. */
export const restartTask =
  (context: TaskContextAssured): YearsAsyncAction =>
  async (dispatch, getState) => {
    const response = await getYearsServices().api.restartTask(context.yearId, context.taskId);
    dispatch(restartTaskSucceededV2({ ...context, response }));
    if (getYearActionStatus(getState(), context.yearId) === 'revalidation')
      await yearsEvents.emit('task.revalidation', { reason: 'taskReset' });
  };
