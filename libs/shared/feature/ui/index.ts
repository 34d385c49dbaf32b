// Public surface of the `ui` feature: start-up, environments, application settings, feature flags.
import { bindAllSelectors, bindAllToState, useSelector } from '@quorvanta/util';
import * as actions from './main/actions';
import * as selectors from './main/selectors';
import type { UiRoot } from './main/uiRoot';

export * from './state/appState';
export * from './state/featureFlagsState';
export * from './main/environments';
export * from './main/startupServices';
export * from './main/screenGates';
export { initialize, initializeOnce, OAUTH_CLIENT_ID, PAYMENT_PROVIDERS, type BuildFacts } from './main/initialize';
export { REMOTE_CONFIG_NAMES, envSwitchNeedsSignOut } from './main/actions';
export type { UiRoot, UiAsyncAction } from './main/uiRoot';

/** Action creators, for dispatching inside other asynchronous actions. */
export const uiActions = actions;
export const uiSelectors = selectors;

export const {
  initEnv,
  changeEnv,
  changeApiUrl,
  fetchBackendConfig,
  triggerDevMenu,
  toggleDevMenu,
  triggerDebug,
  toggleDebug,
  changeRemoteConfigInitialized,
  setAppReady,
  loadFeatureFlags,
  setFeatureFlag,
  setAnimationFactor,
  setAnimationsEnabled,
} = bindAllToState({
  initEnv: actions.initEnv,
  changeEnv: actions.changeEnv,
  changeApiUrl: actions.changeApiUrl,
  fetchBackendConfig: actions.fetchBackendConfig,
  triggerDevMenu: actions.triggerDevMenu,
  toggleDevMenu: actions.toggleDevMenu,
  triggerDebug: actions.triggerDebug,
  toggleDebug: actions.toggleDebug,
  changeRemoteConfigInitialized: actions.changeRemoteConfigInitialized,
  setAppReady: actions.setAppReady,
  loadFeatureFlags: actions.loadFeatureFlags,
  setFeatureFlag: actions.setFeatureFlag,
  setAnimationFactor: actions.setAnimationFactor,
  setAnimationsEnabled: actions.setAnimationsEnabled,
});
export const { changeDebugEditor } = actions;

export const { getEnv, getApiUrl, getDebug, getDevMenuOpen, getAppReady, getRemoteConfigInitialized, getFeatureFlags } =
  bindAllSelectors<UiRoot, typeof selectors>(selectors);

const sameFlat = (a: object, b: object) =>
  Object.keys(a).length === Object.keys(b).length &&
  Object.entries(a).every(([key, value]) => Object.is(value, (b as Record<string, unknown>)[key]));

export const useEnv = () => useSelector(selectors.getEnv);
export const useApiUrl = () => useSelector(selectors.getApiUrl);
export const useDebug = () => useSelector(selectors.getDebug);
export const useDevMenuOpen = () => useSelector(selectors.getDevMenuOpen);
export const useAppReady = () => useSelector(selectors.getAppReady);
export const useRemoteConfigInitialized = () => useSelector(selectors.getRemoteConfigInitialized);
export const useHelpConfig = () => useSelector(selectors.getHelpConfig);
export const useOptionsConfig = () => useSelector(selectors.getOptionsConfig);
export const useContentUrl = () => useSelector(selectors.getContentUrl);
export const useFeatureFlags = () => useSelector(selectors.getFeatureFlags);
export const useAnimationSettings = () => useSelector(selectors.getAnimationSettings, sameFlat);
