// What start-up needs from other features, filled in by the application at load
// (apps/web-app/src/config/startup.ts). `init` is the last step of start-up: the start-up gate shows
// the page once `initialize` (and with it `init`, which always ends with init finished) is done.
import type { DeviceType } from '@quorvanta/util';

/** The profile feature's side of start-up (session restore and user reload). */
export interface ProfileStartup {
  /** Restores the session from stored tokens and loads user, surveys and years; always ends with init finished. */
  init(retry: boolean): Promise<void>;
  /** `init` in retry mode; answers whether the user now has a state or the conversation holds messages. */
  retryAfterCrash(): Promise<boolean>;
  /** Reloads the user silently. */
  refetchUser(): Promise<void>;
  selectIsAuthenticated(state: unknown): boolean;
  /** Once start-up has finished for an authenticated user: support status and active surveys. */
  loadAfterStart(): Promise<void>;
}

export interface StartupServices {
  profile: ProfileStartup;
  /** POST client/info/config with the device record; answers the remote configuration. */
  fetchConfig(): Promise<Record<string, unknown> | null>;
  /** Starts the tracking back ends. */
  initTracking(): Promise<void> | void;
  /** Computes the installation's device record. */
  buildDevice(): Promise<DeviceType>;
}

let services: StartupServices | undefined;

export function setStartupServices(value: StartupServices): void {
  services = value;
}

export function getStartupServices(): StartupServices {
  if (!services) throw new Error('Use setStartupServices to wire start-up before the first screen renders');
  return services;
}
