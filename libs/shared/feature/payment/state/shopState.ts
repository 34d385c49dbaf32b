// The `shop` slice: starts empty; its feature fills in state, action types and reducers.
import type { ReducerMap } from '@quorvanta/util';

// eslint-disable-next-line @typescript-eslint/no-empty-object-type
export interface ShopState {}

export const shopInitialState: ShopState = {};

export const dealsReducers: ReducerMap<ShopState, Record<string, unknown>> = {};
