import { envOfApiUrl, type Env } from './environments';
import type { UiRoot } from './uiRoot';

export const getEnv = (state: UiRoot): Env | 'custom' => envOfApiUrl(state.ui.apiUrl);
export const getApiUrl = (state: UiRoot): string => state.ui.apiUrl;
export const getDebug = (state: UiRoot): boolean => state.ui.debug;
export const getDevMenuOpen = (state: UiRoot): boolean => state.ui.devMenuOpen;
export const getAppReady = (state: UiRoot): boolean => state.ui.appReady;
export const getRemoteConfigInitialized = (state: UiRoot): boolean => state.ui.remoteConfigInitialized;
export const getHelpConfig = (state: UiRoot) => state.ui.helpConfig;
export const getOptionsConfig = (state: UiRoot) => state.ui.optionsConfig;
export const getContentUrl = (state: UiRoot): string => state.ui.optionsConfig.contentUrl;
export const getFeatureFlags = (state: UiRoot) => state.debug.featureFlags;
export const getAnimationSettings = (state: UiRoot) => ({
  factor: state.debug.animationFactor,
  enabled: state.debug.animationsEnabled,
});
