// The legacy engine's `tasks` slice: task bots of a legacy year. This client never loads them nor
// activates a task bot, so the slice stays empty; it exists so that the actions keep their meaning.
import { actionCreatorsFor, type ActionsOf, type ReducerMap } from '@quorvanta/util';

export interface LegacyTask {
  id: string;
  /** The task bot whose chat the task runs in. */
  source: string;
  status?: string;
}

export interface TasksState {
  tasks: { index: Record<string, LegacyTask>; list: string[] };
  fetchingTasks: boolean;
  activeBotId?: string;
  unsupported: boolean;
  readyToFile: boolean;
  refund: number;
}

export const tasksInitialState: TasksState = {
  tasks: { index: {}, list: [] },
  fetchingTasks: false,
  unsupported: false,
  readyToFile: false,
  refund: 0,
};

export enum TasksTypes {
  FETCH_TASKS_REQUESTED = 'QV/FETCH_TASKS_REQUESTED',
  FETCH_TASKS_SUCCEEDED = 'QV/FETCH_TASKS_SUCCEEDED',
  FETCH_TASKS_FAILED = 'QV/FETCH_TASKS_FAILED',
  SET_ACTIVE_TASK_BOT_ID = 'QV/SET_ACTIVE_TASK_BOT_ID',
  TASK_STARTED = 'QV/TASK_STARTED',
  TASK_FINISHED = 'QV/TASK_FINISHED',
}

export interface TasksPayloads {
  [TasksTypes.FETCH_TASKS_REQUESTED]: undefined;
  [TasksTypes.FETCH_TASKS_SUCCEEDED]: {
    tasks: LegacyTask[];
    unsupported?: boolean;
    readyToFile?: boolean;
    refund?: number;
  };
  [TasksTypes.FETCH_TASKS_FAILED]: undefined;
  [TasksTypes.SET_ACTIVE_TASK_BOT_ID]: { botId?: string };
  [TasksTypes.TASK_STARTED]: { taskId: string };
  [TasksTypes.TASK_FINISHED]: { taskId: string };
}

export type TasksActions = ActionsOf<TasksPayloads>;

export const tasksReducers: ReducerMap<TasksState, TasksPayloads> = {
  [TasksTypes.FETCH_TASKS_REQUESTED]: (draft) => {
    draft.fetchingTasks = true;
  },
  [TasksTypes.FETCH_TASKS_SUCCEEDED]: (draft, { tasks, unsupported, readyToFile, refund }) => {
    draft.fetchingTasks = false;
    draft.tasks = {
      index: Object.fromEntries(tasks.map((task) => [task.id, task])),
      list: tasks.map((task) => task.id),
    };
    draft.unsupported = unsupported ?? false;
    draft.readyToFile = readyToFile ?? false;
    draft.refund = refund ?? 0;
  },
  [TasksTypes.FETCH_TASKS_FAILED]: (draft) => {
    draft.fetchingTasks = false;
  },
  [TasksTypes.SET_ACTIVE_TASK_BOT_ID]: (draft, { botId }) => {
    draft.activeBotId = botId;
  },
  [TasksTypes.TASK_STARTED]: (draft, { taskId }) => {
    const task = draft.tasks.index[taskId];
    if (task) task.status = 'editing';
  },
  [TasksTypes.TASK_FINISHED]: (draft, { taskId }) => {
    const task = draft.tasks.index[taskId];
    if (task) task.status = 'done';
  },
};

const tasksAction = actionCreatorsFor<TasksPayloads>();
export const taskStarted = tasksAction(TasksTypes.TASK_STARTED);
export const taskFinished = tasksAction(TasksTypes.TASK_FINISHED);
