// The `debug` slice: starts empty; its feature fills in state, action types and reducers.
import type { ReducerMap } from '@quorvanta/util';

// eslint-disable-next-line @typescript-eslint/no-empty-object-type
export interface FeatureFlagsState {}

export const featureFlagsInitialState: FeatureFlagsState = {};

export const featureFlagsReducers: ReducerMap<FeatureFlagsState, Record<string, unknown>> = {};
