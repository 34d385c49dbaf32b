// The `tasks` slice: starts empty; its feature fills in state, action types and reducers.
import type { ReducerMap } from '@quorvanta/util';

// eslint-disable-next-line @typescript-eslint/no-empty-object-type
export interface TasksState {}

export const tasksInitialState: TasksState = {};

export const tasksReducers: ReducerMap<TasksState, Record<string, unknown>> = {};
