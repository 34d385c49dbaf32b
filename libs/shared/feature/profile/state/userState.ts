// The `user` slice: starts empty; its feature fills in state, action types and reducers.
import type { ReducerMap } from '@quorvanta/util';

// eslint-disable-next-line @typescript-eslint/no-empty-object-type
export interface UserState {}

export const userInitialState: UserState = {};

export const profileReducers: ReducerMap<UserState, Record<string, unknown>> = {};
