// The `years` slice: starts empty; its feature fills in state, action types and reducers.
import type { ReducerMap } from '@quorvanta/util';

// eslint-disable-next-line @typescript-eslint/no-empty-object-type
export interface YearsState {}

export const yearsInitialState: YearsState = {};

export const yearsReducers: ReducerMap<YearsState, Record<string, unknown>> = {};
