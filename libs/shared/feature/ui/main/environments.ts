// Back-end environments and their API base addresses. The addresses are configuration: see
// ../environments.json (the `local` address is the back end of `make run`).
import addresses from '../environments.json';

export const ENV_NAMES = ['prod', 'staging', 'develop', 'test', 'test2', 'test3', 'test4', 'local'] as const;
export type Env = (typeof ENV_NAMES)[number];

export const ENV_URLS: Readonly<Record<Env, string>> = addresses.apiUrls;

/** Where each environment's help documents live. */
export const CONTENT_URLS: Readonly<Record<Env, string>> = addresses.contentUrls;

/** The mail address that signed-out users write to. */
export const SUPPORT_EMAIL: string = addresses.supportEmail;

/** The product's web application; links in mails and texts point below it. */
export const WEB_APP_URL: string = addresses.webAppUrl;

export const PRODUCTION_API_URL = ENV_URLS.prod;

/** Base address -> environment name. */
export const envKeys: Readonly<Record<string, Env>> = Object.fromEntries(ENV_NAMES.map((env) => [ENV_URLS[env], env]));

export const DEVELOPMENT_ENVS: readonly Env[] = ['develop', 'test', 'test2', 'test3', 'test4', 'staging'];

export const isEnv = (name: unknown): name is Env =>
  typeof name === 'string' && (ENV_NAMES as readonly string[]).includes(name);

/** The environment whose address is `apiUrl`, or "custom" for a free address. */
export const envOfApiUrl = (apiUrl: string): Env | 'custom' => envKeys[apiUrl] ?? 'custom';

/** The help documents for the back end at `apiUrl`: its environment's, or a free back end's own. */
export const contentUrlOf = (apiUrl: string): string => {
  const env = envOfApiUrl(apiUrl);
  return env === 'custom' ? `${apiUrl.replace(/\/+$/, '')}/content` : CONTENT_URLS[env];
};

export const isDevelopmentEnv = (env: Env | 'custom'): boolean => env !== 'custom' && DEVELOPMENT_ENVS.includes(env);

/**
 * A switch that names an environment signs the user out first, unless it stays among the
 * development environments (their accounts live on shared test back ends).
 */
export const envSwitchSignsOut = (from: Env | 'custom', to: Env): boolean =>
  !(isDevelopmentEnv(from) && isDevelopmentEnv(to));

export interface SelectOption {
  label: string;
  value: string;
}

/** Developer-menu choices: "<address> (<name>)". */
export const ENVIRONMENTS: readonly SelectOption[] = ENV_NAMES.map((env) => ({
  label: `${ENV_URLS[env]} (${env})`,
  value: env,
}));

/** Content-editor choices of the developer menu; the first means "none". */
export const EDITORS: readonly SelectOption[] = [{ label: '-', value: '' }, ...addresses.editors];
