// The `chat` slice: starts empty; its feature fills in state, action types and reducers.
import type { ReducerMap } from '@quorvanta/util';

// eslint-disable-next-line @typescript-eslint/no-empty-object-type
export interface ChatState {}

export const chatInitialState: ChatState = {};

export const chatReducers: ReducerMap<ChatState, Record<string, unknown>> = {};
