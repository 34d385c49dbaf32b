// Typed actions, reducers and reducer maps. Each feature declares its type strings ("QV/UPPER_SNAKE"),
// a payload map from type to payload shape, and derives everything else from it:
//
//   export enum DebugTypes { TRIGGER_DEBUG = 'QV/TRIGGER_DEBUG' }
//   export interface DebugPayloads { [DebugTypes.TRIGGER_DEBUG]: { value: boolean } }
//   export type DebugActions = ActionsOf<DebugPayloads>;
//   export const debugReducers: ReducerMap<UiState, DebugPayloads> = { [DebugTypes.TRIGGER_DEBUG]: (draft, { value }) => { … } };
import type { Draft } from 'immer';
import type { UnknownAction } from 'redux';

export type ActionType = `QV/${string}`;

/** Type string to payload shape; an interface per feature. */
export type PayloadMap = object;

type PayloadArgs<P> = undefined extends P ? [payload?: P] : [payload: P];

/** The action of one type: the type plus the payload shape of that type. */
export type TypedAction<P extends PayloadMap, T extends keyof P & string> = undefined extends P[T]
  ? { type: T; payload?: P[T] }
  : { type: T; payload: P[T] };

/** The union of a feature's typed actions. */
export type ActionsOf<P extends PayloadMap> = { [T in keyof P & string]: TypedAction<P, T> }[keyof P & string];

/** Changes the draft of its slice in place, or returns a complete new slice value. */
export type TypedReducer<S, Payload> = (draft: Draft<S>, payload: Payload) => void | S | Draft<S>;

/** Type string to typed reducer; spread several maps into one for a slice (a later map wins). */
export type ReducerMap<S, P extends PayloadMap> = { [T in keyof P & string]?: TypedReducer<S, P[T]> };

/** A typed action creator that also knows its type and recognises its actions. */
export interface ActionCreator<P extends PayloadMap, T extends keyof P & string> {
  (...payload: PayloadArgs<P[T]>): TypedAction<P, T>;
  readonly type: T;
  match(action: { type: string }): action is TypedAction<P, T>;
}

/** `const debugAction = actionCreatorsFor<DebugPayloads>(); export const triggerDebug = debugAction(DebugTypes.TRIGGER_DEBUG);` */
export function actionCreatorsFor<P extends PayloadMap>() {
  return <T extends keyof P & string>(type: T): ActionCreator<P, T> => {
    const create = (...payload: PayloadArgs<P[T]>) =>
      (payload.length ? { type, payload: payload[0] } : { type }) as TypedAction<P, T>;
    return Object.assign(create, {
      type,
      match: (action: { type: string }): action is TypedAction<P, T> => action.type === type,
    });
  };
}

/** Dispatch that runs asynchronous actions and passes plain ones on. */
export interface AppDispatch<S = unknown> {
  <R>(action: AsyncAction<R, S>): Promise<R>;
  <A extends UnknownAction | { type: string; payload?: unknown }>(action: A): A;
}

/** A function of (dispatch, getState) returning a promise; dispatching it runs it and yields the promise. */
export type AsyncAction<R = void, S = unknown> = (dispatch: AppDispatch<S>, getState: () => S) => Promise<R>;
