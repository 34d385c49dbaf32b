// The `deeplinking` slice: starts empty; its feature fills in state, action types and reducers.
import type { ReducerMap } from '@quorvanta/util';

// eslint-disable-next-line @typescript-eslint/no-empty-object-type
export interface DeeplinkingState {}

export const deeplinkingInitialState: DeeplinkingState = {};

export const deeplinkingReducers: ReducerMap<DeeplinkingState, Record<string, unknown>> = {};
