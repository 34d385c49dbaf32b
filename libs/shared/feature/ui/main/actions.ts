// Start-up and developer-menu actions of the `ui` feature.
import { getLoggingProvider, getStorage, StorageKeys, updateConfig, type AppDispatch } from '@quorvanta/util';
import { UiTypes, uiAction, type UiPayloads } from '../state/appState';
import {
  FEATURE_FLAG_NAMES,
  FeatureFlagTypes,
  featureFlagAction,
  type FeatureFlagName,
} from '../state/featureFlagsState';
import { ENV_URLS, envSwitchSignsOut, isEnv, type Env } from './environments';
import { getEnv } from './selectors';
import { getStartupServices } from './startupServices';
import type { UiAsyncAction, UiRoot } from './uiRoot';

export const changeEnvAction = uiAction(UiTypes.CHANGE_ENV);
export const setAppReady = (value: boolean) => uiAction(UiTypes.SET_APP_READY)({ value });
export const changeRemoteConfigInitialized = (value: boolean) =>
  uiAction(UiTypes.CHANGE_REMOTE_CONFIG_INITIALIZED)({ value });

/** Start-up choice of the environment; names no environment, so nothing is stored and nobody is signed out. */
export const initEnv =
  (env: string | null): UiAsyncAction =>
  async (dispatch, getState) => {
    const state = getState();
    if (env === null) {
      if (state.ui.debug) dispatch(changeEnvAction({ apiUrl: ENV_URLS.staging }));
      return;
    }
    if (env !== getEnv(state)) dispatch(changeEnvAction({ apiUrl: isEnv(env) ? ENV_URLS[env] : ENV_URLS.prod }));
  };

/** Developer switch of the environment; remembered under `ENV`. Unknown names fall back to staging (debug) or prod. */
export const changeEnv =
  (env: string): UiAsyncAction =>
  async (dispatch, getState) => {
    const named: Env = isEnv(env) ? env : getState().ui.debug ? 'staging' : 'prod';
    dispatch(changeEnvAction({ apiUrl: ENV_URLS[named], env: named }));
  };

/** A free API address (developer menu). */
export const changeApiUrl = (apiUrl: string) => changeEnvAction({ apiUrl });

export const triggerDevMenu =
  (open: boolean): UiAsyncAction =>
  async (dispatch) => {
    dispatch(uiAction(UiTypes.TRIGGER_DEV_MENU)({ value: open }));
    await getStorage().setItem(StorageKeys.devmenu, open ? '1' : '0');
  };

export const toggleDevMenu = (): UiAsyncAction => async (dispatch, getState) =>
  dispatch(triggerDevMenu(!getState().ui.devMenuOpen));

export const triggerDebug =
  (on: boolean): UiAsyncAction =>
  async (dispatch) => {
    dispatch(uiAction(UiTypes.TRIGGER_DEBUG)({ value: on }));
    await getStorage().setItem(StorageKeys.debug, on ? '1' : '0');
  };

export const toggleDebug = (): UiAsyncAction => async (dispatch, getState) =>
  dispatch(triggerDebug(!getState().ui.debug));

/** The content editor whose drafts the back end serves; empty means none. */
export const changeDebugEditor = async (editorId: string): Promise<void> => {
  const id = editorId.trim();
  updateConfig({ debugEditor: id || null });
  if (id) await getStorage().setItem(StorageKeys.debugEditor, id);
  else await getStorage().removeItem(StorageKeys.debugEditor);
};

/** Remote parameters read from the configuration answer, in this order. */
export const REMOTE_CONFIG_NAMES = [
  'payslipScan',
  'addressSuggestion',
  'calculation',
  'companion',
  'plausibilityCheck',
  'server',
  'options',
] as const;

function remoteConfigType(name: string): keyof UiPayloads {
  const key = `CHANGE_${name.toUpperCase()}` as keyof typeof UiTypes;
  const type = UiTypes[key];
  if (!type) throw new Error(`Implementation Error in firebase module: UiTypes.${key} not available`);
  return type;
}

/** Applies each truthy remote parameter by its change action; a failure keeps the defaults. */
export const fetchBackendConfig =
  (names: readonly string[] = REMOTE_CONFIG_NAMES): UiAsyncAction =>
  async (dispatch) => {
    const logging = getLoggingProvider();
    let config: Record<string, unknown> | null;
    try {
      config = await getStartupServices().fetchConfig();
    } catch (error) {
      logging.logMessage(`Init: Error initializing Config: ${String(error)}`, { type: 'error' });
      return;
    }
    for (const name of names) {
      const value = config?.[name];
      if (!value) continue;
      try {
        (dispatch as AppDispatch<UiRoot>)({ type: remoteConfigType(name), payload: value });
      } catch (error) {
        logging.logException(error);
      }
    }
  };

const setFeatureFlags = featureFlagAction(FeatureFlagTypes.SET_FEATURE_FLAGS);

/** Loads the stored feature flags; the app counts as ready afterwards, also when they could not be read. */
export const loadFeatureFlags = (): UiAsyncAction => async (dispatch) => {
  try {
    const stored = await getStorage().getItem(StorageKeys.featureFlags);
    const flags: unknown = stored ? JSON.parse(stored) : {};
    if (flags && typeof flags === 'object') dispatch(setFeatureFlags(flags as Record<string, unknown>));
  } catch (error) {
    getLoggingProvider().logException(error, { type: 'warning' });
  } finally {
    dispatch(setAppReady(true));
  }
};

export const setFeatureFlag =
  (name: FeatureFlagName, value: boolean): UiAsyncAction =>
  async (dispatch, getState) => {
    if (!FEATURE_FLAG_NAMES.includes(name)) return;
    dispatch(setFeatureFlags({ [name]: value }));
    await getStorage().setItem(StorageKeys.featureFlags, JSON.stringify(getState().debug.featureFlags));
  };

export const setAnimationFactor = (factor: number) =>
  featureFlagAction(FeatureFlagTypes.SET_ANIMATION_FACTOR)({ factor });
export const setAnimationsEnabled = (enabled: boolean) =>
  featureFlagAction(FeatureFlagTypes.SET_ANIMATIONS_ENABLED)({ enabled });

/**
 * For the authentication middleware: does this action switch to a named environment in a way that
 * must sign the user out first?
 */
export function envSwitchNeedsSignOut(action: { type: string; payload?: unknown }, state: UiRoot): boolean {
  if (!changeEnvAction.match(action)) return false;
  const env = action.payload.env;
  return env !== undefined && envSwitchSignsOut(getEnv(state), env);
}
