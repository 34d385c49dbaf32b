// The `ui` slice: application-wide settings. The debug flag lives here; the start-up feature adds the rest.
import { actionCreatorsFor, updateConfig, type ActionsOf, type ReducerMap } from '@quorvanta/util';

export interface AppState {
  /** Debug mode: adds the debug parameters to every request. */
  debug: boolean;
}

export const appInitialState: AppState = {
  debug: false,
};

export enum DebugTypes {
  TRIGGER_DEBUG = 'QV/TRIGGER_DEBUG',
}

export interface DebugPayloads {
  [DebugTypes.TRIGGER_DEBUG]: { value: boolean };
}

export type DebugActions = ActionsOf<DebugPayloads>;

export const debugReducers: ReducerMap<AppState, DebugPayloads> = {
  [DebugTypes.TRIGGER_DEBUG]: (draft, { value }) => {
    draft.debug = value;
    updateConfig({ debug: value });
  },
};

export const appReducers: ReducerMap<AppState, Record<string, unknown>> = {};

const debugAction = actionCreatorsFor<DebugPayloads>();
/** Plain action that switches debug mode (storing the choice is the start-up feature's business). */
export const setDebugFlag = debugAction(DebugTypes.TRIGGER_DEBUG);

export const getDebug = (state: { ui: AppState }): boolean => state.ui.debug;
