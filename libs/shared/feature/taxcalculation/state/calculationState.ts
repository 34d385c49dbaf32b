// The `calculation` slice: starts empty; its feature fills in state, action types and reducers.
import type { ReducerMap } from '@quorvanta/util';

// eslint-disable-next-line @typescript-eslint/no-empty-object-type
export interface CalculationState {}

export const calculationInitialState: CalculationState = {};

export const calculationReducers: ReducerMap<CalculationState, Record<string, unknown>> = {};
