// The `survey` slice: starts empty; its feature fills in state, action types and reducers.
import type { ReducerMap } from '@quorvanta/util';

// eslint-disable-next-line @typescript-eslint/no-empty-object-type
export interface SurveyState {}

export const surveyInitialState: SurveyState = {};

export const surveyReducers: ReducerMap<SurveyState, Record<string, unknown>> = {};
