// The `years` slice: every known year with its tasks, each task with its messages, the active year and
// the task context the screens work in.
import { actionCreatorsFor, type ActionsOf, type ReducerMap } from '@quorvanta/util';
import type { Draft } from 'immer';
import type { ChatErrorType, MessageInfo, MessageOfTask } from '@quorvanta/feature/chat';
import type { TaskContext, TaskMetadata, TaskOfYear, TasksResponse, Year } from '../types/year';

export interface TaskEditing {
  startId: string;
  patchId?: string;
}

export interface TaskStateInfo {
  task?: TaskOfYear;
  /** Every message ever received for the task; never pruned (an earlier answer may be offered again). */
  messageIndex: Record<string, MessageOfTask>;
  messageIds: string[];
  progress?: number;
  editing?: TaskEditing;
  metadata?: TaskMetadata;
  sendPending?: boolean;
  sendError?: ChatErrorType;
  /** State of the last load of the task's messages; "failed" offers to load again. */
  fetchingMessages?: FetchingState;
}

export interface YearStateInfo {
  year?: Year;
  taskIndex: Record<string, TaskStateInfo>;
  taskIds: string[];
}

export type FetchingState = 'none' | 'requested' | 'done' | 'failed';

export interface YearsState {
  yearIndex: Record<string, YearStateInfo>;
  yearIds: string[];
  activeYearId?: string;
  context: TaskContext;
  fetchingYears: FetchingState;
}

export const yearsInitialState: YearsState = {
  yearIndex: {},
  yearIds: [],
  context: {},
  fetchingYears: 'none',
};

export enum YearsTypes {
  FETCH_YEARS_REQUESTED = 'QV/FETCH_YEARS_REQUESTED',
  FETCH_YEARS_SUCCEEDED = 'QV/FETCH_YEARS_SUCCEEDED',
  FETCH_YEARS_FAILED = 'QV/FETCH_YEARS_FAILED',
  FETCH_YEARS_DISCARDED = 'QV/FETCH_YEARS_DISCARDED',
  FETCH_YEAR_REQUESTED = 'QV/FETCH_YEAR_REQUESTED',
  FETCH_YEAR_SUCCEEDED = 'QV/FETCH_YEAR_SUCCEEDED',
  RESTART_YEAR_SUCCESS_V2 = 'QV/RESTART_YEAR_SUCCESS_V2',
  UPDATE_TASK_CONTEXT = 'QV/UPDATE_TASK_CONTEXT',
  UPDATE_MESSAGE_INFO_V2 = 'QV/UPDATE_MESSAGE_INFO_V2',
}

/** Actions of other features that change years. */
export enum YearsForeignTypes {
  SWITCH_BOT = 'QV/SWITCH_BOT',
  PAY = 'QV/PAY',
  SUBMIT_DECLARATION_SUCCEEDED = 'QV/SUBMIT_DECLARATION_SUCCEEDED',
  LOGOUT_SUCCEEDED = 'QV/LOGOUT_SUCCEEDED',
}

/** Which request loaded a year: the overview ("year") or a task's chat ("task"). */
export type FetchYearContext = 'year' | 'task';

export interface YearsPayloads {
  [YearsTypes.FETCH_YEARS_REQUESTED]: undefined;
  [YearsTypes.FETCH_YEARS_SUCCEEDED]: { years: Year[]; activeYearId?: string };
  [YearsTypes.FETCH_YEARS_FAILED]: undefined;
  /** The answer belonged to another sign-in state and was dropped; the request state goes back to `previous`. */
  [YearsTypes.FETCH_YEARS_DISCARDED]: { previous: FetchingState };
  [YearsTypes.FETCH_YEAR_REQUESTED]: { yearId: string };
  [YearsTypes.FETCH_YEAR_SUCCEEDED]: {
    year: Year;
    /** The task whose messages are dropped (after an aborted edit); other tasks keep theirs. */
    resetMessagesOf?: string;
    context?: FetchYearContext;
  };
  [YearsTypes.RESTART_YEAR_SUCCESS_V2]: TasksResponse & { yearId: string };
  [YearsTypes.UPDATE_TASK_CONTEXT]: TaskContext;
  [YearsTypes.UPDATE_MESSAGE_INFO_V2]: { yearId: string; taskId: string; messageId: string; info: MessageInfo };
  [YearsForeignTypes.SWITCH_BOT]: { botId: string; replacement?: boolean };
  [YearsForeignTypes.PAY]: { yearId: string; payLater?: boolean };
  [YearsForeignTypes.SUBMIT_DECLARATION_SUCCEEDED]: { yearId: string; submitId: string; authenticated?: boolean };
  [YearsForeignTypes.LOGOUT_SUCCEEDED]: undefined;
}

export type YearsActions = ActionsOf<YearsPayloads>;

/** The year's entry, made on first write so that data may arrive before the year itself. */
export function ensureYear(draft: Draft<YearsState>, yearId: string): Draft<YearStateInfo> {
  return (draft.yearIndex[yearId] ??= { taskIndex: {}, taskIds: [] });
}

export function ensureTask(draft: Draft<YearsState>, yearId: string, taskId: string): Draft<TaskStateInfo> {
  return (ensureYear(draft, yearId).taskIndex[taskId] ??= { messageIndex: {}, messageIds: [] });
}

/** Empties a task's message list and send state; `forgetIndex` drops the earlier answers too. */
export function clearTaskMessages(entry: Draft<TaskStateInfo>, forgetIndex: boolean): void {
  entry.messageIds = [];
  if (forgetIndex) entry.messageIndex = {};
  delete entry.sendError;
  entry.sendPending = false;
  delete entry.progress;
}

export const yearsReducers: ReducerMap<YearsState, YearsPayloads> = {
  [YearsTypes.FETCH_YEARS_REQUESTED]: (draft) => {
    draft.fetchingYears = 'requested';
  },
  [YearsTypes.FETCH_YEARS_SUCCEEDED]: (draft, { years, activeYearId }) => {
    for (const year of years) {
      const entry = ensureYear(draft, year.id);
      const metadata =
        entry.year?.metadata || year.metadata ? { ...entry.year?.metadata, ...year.metadata } : undefined;
      entry.year = { ...year, ...(metadata && { metadata }) };
    }
    draft.yearIds = years.map((year) => year.id);
    // Navigation may have chosen a year while the list was loading; the client decides the active year.
    draft.activeYearId ??= activeYearId;
    draft.fetchingYears = 'done';
  },
  [YearsTypes.FETCH_YEARS_FAILED]: (draft) => {
    draft.fetchingYears = 'failed';
  },
  [YearsTypes.FETCH_YEARS_DISCARDED]: (draft, { previous }) => {
    draft.fetchingYears = previous;
  },
  [YearsTypes.FETCH_YEAR_REQUESTED]: (draft, { yearId }) => {
    draft.activeYearId = yearId;
  },
  [YearsTypes.FETCH_YEAR_SUCCEEDED]: (draft, { year, resetMessagesOf, context }) => {
    const entry = ensureYear(draft, year.id);
    const tasks = year.tasks ?? [];
    entry.taskIds = tasks.map((task) => task.id);
    entry.year = year;
    for (const task of tasks) {
      const taskEntry = ensureTask(draft, year.id, task.id);
      // A message response may already have switched the edit state after this year was read.
      const keepEditMode = context === 'task' && taskEntry.task !== undefined;
      taskEntry.task = keepEditMode ? { ...task, inEditMode: taskEntry.task!.inEditMode } : task;
      if (taskEntry.editing?.patchId) delete taskEntry.editing;
      if (task.id === resetMessagesOf) clearTaskMessages(taskEntry, true);
    }
  },
  [YearsTypes.RESTART_YEAR_SUCCESS_V2]: (draft, { yearId, tasks, refund, metadata, version, status }) => {
    const entry = ensureYear(draft, yearId);
    entry.taskIds = tasks.map((task) => task.id);
    if (entry.year) Object.assign(entry.year, { refund, metadata, version, status });
    for (const task of tasks) {
      const taskEntry = ensureTask(draft, yearId, task.id);
      taskEntry.task = task;
      clearTaskMessages(taskEntry, false);
    }
  },
  [YearsTypes.UPDATE_TASK_CONTEXT]: (draft, context) => {
    draft.context = context;
  },
  [YearsTypes.UPDATE_MESSAGE_INFO_V2]: (draft, { yearId, taskId, messageId, info }) => {
    const content = draft.yearIndex[yearId]?.taskIndex[taskId]?.messageIndex[messageId]?.message;
    if (content) content.info = info;
  },
  [YearsForeignTypes.SWITCH_BOT]: (draft, { botId }) => {
    draft.activeYearId = botId;
  },
  [YearsForeignTypes.PAY]: (draft, { yearId, payLater }) => {
    const year = draft.yearIndex[yearId]?.year;
    if (year) year.paymentStatus = payLater ? 'pay_later_waiting' : 'in_progress';
  },
  [YearsForeignTypes.SUBMIT_DECLARATION_SUCCEEDED]: (draft, { yearId, submitId }) => {
    const year = draft.yearIndex[yearId]?.year;
    if (!year) return;
    year.status = 'sent';
    year.submission = { id: submitId, date: new Date().toISOString(), refund: year.refund };
  },
  [YearsForeignTypes.LOGOUT_SUCCEEDED]: () => yearsInitialState,
};

const yearsAction = actionCreatorsFor<YearsPayloads>();
export const fetchYearsRequested = yearsAction(YearsTypes.FETCH_YEARS_REQUESTED);
export const fetchYearsSucceeded = yearsAction(YearsTypes.FETCH_YEARS_SUCCEEDED);
export const fetchYearsFailed = yearsAction(YearsTypes.FETCH_YEARS_FAILED);
export const fetchYearsDiscarded = yearsAction(YearsTypes.FETCH_YEARS_DISCARDED);
export const fetchYearRequested = yearsAction(YearsTypes.FETCH_YEAR_REQUESTED);
export const fetchYearSucceeded = yearsAction(YearsTypes.FETCH_YEAR_SUCCEEDED);
export const restartYearSucceeded = yearsAction(YearsTypes.RESTART_YEAR_SUCCESS_V2);
export const updateTaskContextAction = yearsAction(YearsTypes.UPDATE_TASK_CONTEXT);
export const updateMessageInfoV2 = yearsAction(YearsTypes.UPDATE_MESSAGE_INFO_V2);
