// The `submission` slice: starts empty; its feature fills in state, action types and reducers.
import type { ReducerMap } from '@quorvanta/util';

// eslint-disable-next-line @typescript-eslint/no-empty-object-type
export interface SubmissionState {}

export const submissionInitialState: SubmissionState = {};

export const submissionReducers: ReducerMap<SubmissionState, Record<string, unknown>> = {};
