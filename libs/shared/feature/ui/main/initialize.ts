// The start-up sequence run when the start-up gate mounts for the first time (once per page load).
import { BASE_LOCALE, getStorage, isLocale, setConfig, setDevice, setLocale, StorageKeys } from '@quorvanta/util';
import { changeRemoteConfigInitialized, fetchBackendConfig, initEnv, triggerDebug, triggerDevMenu } from './actions';
import { getStartupServices } from './startupServices';
import type { UiAsyncAction } from './uiRoot';

export const OAUTH_CLIENT_ID = 'vxwfpvqxs-gsrszsk-dumkoj';
export const PAYMENT_PROVIDERS = ['GoCardless', 'Abillify'];

/** The build values start-up depends on. */
export interface BuildFacts {
  env: string;
  isDesktopApp: boolean;
  developerMenuEnabled: boolean;
}

/** Developer settings stored by an earlier build must not survive into a production desktop build. */
async function dropNonProductionSettings(): Promise<void> {
  const storage = getStorage();
  const stored = await storage.getItems([StorageKeys.ENV, StorageKeys.debug, StorageKeys.devmenu]);
  const removals: Promise<void>[] = [];
  if (stored.ENV !== null && stored.ENV !== 'prod') removals.push(storage.removeItem(StorageKeys.ENV));
  if (stored.devmenu === '1') removals.push(storage.removeItem(StorageKeys.devmenu));
  if (stored.debug === '1') removals.push(storage.removeItem(StorageKeys.debug));
  await Promise.all(removals);
}

function positiveNumber(text: string | null): number | undefined {
  const value = Number(text);
  return text !== null && Number.isFinite(value) && value > 0 ? value : undefined;
}

export const initialize =
  (build: BuildFacts): UiAsyncAction =>
  async (dispatch, getState) => {
    const services = getStartupServices();
    const storage = getStorage();

    await services.initTracking();
    if (build.isDesktopApp && build.env === 'prod') await dropNonProductionSettings();

    const stored = await storage.getItems([
      StorageKeys.ENV,
      StorageKeys.debug,
      StorageKeys.devmenu,
      StorageKeys.locale,
    ]);
    await setLocale(isLocale(stored.locale) ? stored.locale : BASE_LOCALE);

    const editor = await storage.getItems([StorageKeys.debugEditor, StorageKeys.debugVersion]);
    setConfig({
      apiUrl: getState().ui.apiUrl,
      oauthClientId: OAUTH_CLIENT_ID,
      debug: false,
      debugEditor: editor.debugEditor,
      debugVersion: positiveNumber(editor.debugVersion),
      paymentProviders: PAYMENT_PROVIDERS,
    });
    // Requests wait for the device record.
    await setDevice(services.buildDevice());

    if (stored.debug === '1') await dispatch(triggerDebug(true));
    if (stored.devmenu === '1' || (stored.devmenu === null && build.developerMenuEnabled))
      await dispatch(triggerDevMenu(true));
    await dispatch(initEnv(stored.ENV ?? (build.env || null)));

    // The remote configuration never holds up start-up; its defaults stay until it arrives.
    void dispatch(fetchBackendConfig()).finally(() => dispatch(changeRemoteConfigInitialized(true)));

    await services.profile.init(false);
  };

let started: Promise<void> | undefined;

/** Runs `initialize` once per page load; later callers share its outcome. */
export function initializeOnce(run: () => Promise<void>): Promise<void> {
  started ??= run();
  return started;
}
