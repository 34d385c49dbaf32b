// The `support` slice: starts empty; its feature fills in state, action types and reducers.
import type { ReducerMap } from '@quorvanta/util';

// eslint-disable-next-line @typescript-eslint/no-empty-object-type
export interface SupportState {}

export const supportInitialState: SupportState = {};

export const supportReducers: ReducerMap<SupportState, Record<string, unknown>> = {};
