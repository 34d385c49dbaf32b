// Request configuration the API library reads at every call; the application sets it at start.

export interface Config {
  apiUrl: string;
  oauthClientId: string;
  debug: boolean;
  debugEditor?: string | null;
  debugVersion?: number;
  paymentProviders: string[];
}

let config: Partial<Config> = { debug: false };
let configSet = false;

export function setConfig(value: Config): void {
  config = { ...value };
  configSet = true;
}

/** Merges into the configuration (also before `setConfig`, into the default). */
export function updateConfig(changes: Partial<Config>): void {
  config = { ...config, ...changes };
}

export function getConfig(): Config {
  if (!configSet) throw new Error('Use setConfig to set necessary config options');
  return config as Config;
}

export function getConfigSafely(): Partial<Config> {
  return configSet ? config : {};
}
