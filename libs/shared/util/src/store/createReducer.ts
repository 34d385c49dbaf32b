import { createReducer as createImmerReducer, type Reducer, type UnknownAction } from '@reduxjs/toolkit';
import type { PayloadMap, ReducerMap, TypedReducer } from './actions';

/**
 * A slice reducer from a reducer map: an action with an entry runs on a copy-on-write draft of the slice
 * (unchanged parts keep their identity) or replaces the slice with the value it returns; any other
 * action, or one arriving while the slice is absent, leaves the slice as it is.
 */
export function createReducer<S, P extends PayloadMap>(reducers: ReducerMap<S, P>, initialState: S): Reducer<S> {
  return createImmerReducer(initialState, (builder) => {
    for (const [type, reducer] of Object.entries(reducers) as [string, TypedReducer<S, unknown> | undefined][]) {
      if (!reducer) continue;
      builder.addCase(type, (draft, action: UnknownAction) =>
        draft === null || draft === undefined ? draft : (reducer(draft as never, action.payload) as never),
      );
    }
  }) as Reducer<S>;
}
