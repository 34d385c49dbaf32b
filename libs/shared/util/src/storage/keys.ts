// Storage keys owned by the application core. Other features keep their keys beside their code.

export const StorageKeys = {
  /** UUID v4 of this installation; survives sign-out. */
  deviceId: 'deviceId',
  userId: 'userId',
  /** JSON { username: access token, password: refresh token }, written by the password provider. */
  oAuth2: 'oAuth2',
  /** "1" keeps the tokens across runs (web build only). */
  stayLoggedIn: 'stayLoggedIn',
  ENV: 'ENV',
  /** "1" or "0". */
  debug: 'debug',
  /** "1" or "0". */
  devmenu: 'devmenu',
  locale: 'locale',
  /** JSON record of flag name to boolean. */
  featureFlags: 'featureFlags',
  debugEditor: 'debugEditor',
  /** A positive integer as text; removed when set to none or 0. */
  debugVersion: 'debugVersion',
  /** Time (ms) the passwordless notification was dismissed. */
  passwordlessTrigger: 'passwordlessTrigger',
} as const;

export type StorageKey = (typeof StorageKeys)[keyof typeof StorageKeys];

/** Prefix of the boolean screen flags ("true"/"false"). */
export const UI_FLAG_PREFIX = 'client.ui.';

/** Keys that survive sign-out: the device identity and the developer settings. */
export const KEYS_KEPT_AT_SIGN_OUT = [
  StorageKeys.deviceId,
  StorageKeys.ENV,
  StorageKeys.debug,
  StorageKeys.devmenu,
] as const;
