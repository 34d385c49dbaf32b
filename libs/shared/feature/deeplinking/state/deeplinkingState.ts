// The `deeplinking` slice: the pending deep-link action and the last one that was set.
import { actionCreatorsFor, type ActionsOf, type ReducerMap } from '@quorvanta/util';
import type { DeepLinkAction } from '../main/catalogue';

export interface DeeplinkingState {
  /** Waits until its dependencies hold, then runs once. */
  deepLinkAction?: DeepLinkAction;
  /** The last non-empty pending action. */
  lastAction?: DeepLinkAction;
}

export const deeplinkingInitialState: DeeplinkingState = {};

export enum DeeplinkingTypes {
  // The one type without the "QV/" prefix: its name is part of the deep-link contract.
  SET_DEEPLINK_ACTION = 'SET_DEEPLINK_ACTION',
}

export interface DeeplinkingPayloads {
  [DeeplinkingTypes.SET_DEEPLINK_ACTION]: DeepLinkAction | undefined;
}

export type DeeplinkingActions = ActionsOf<DeeplinkingPayloads>;

export const deeplinkingReducers: ReducerMap<DeeplinkingState, DeeplinkingPayloads> = {
  [DeeplinkingTypes.SET_DEEPLINK_ACTION]: (draft, action) => ({
    deepLinkAction: action,
    lastAction: action ?? draft.lastAction,
  }),
};

export const setDeepLinkActionAction = actionCreatorsFor<DeeplinkingPayloads>()(DeeplinkingTypes.SET_DEEPLINK_ACTION);
