// The signed self-update as the page drives it: the shell checks, verifies and installs; the page asks
// the user, in its own dialogs.
import { callShell } from './shellBridge';

export interface UpdateCheckResult {
  shouldUpdate: boolean;
  manifest: { version?: string; notes?: string; pub_date?: string };
}

export async function checkUpdate(): Promise<UpdateCheckResult> {
  const result = (await callShell('checkUpdate')) as Partial<UpdateCheckResult> | null;
  return { shouldUpdate: Boolean(result?.shouldUpdate), manifest: result?.manifest ?? {} };
}

/** Resolves once the package is downloaded, verified and installed. */
export async function installUpdate(): Promise<void> {
  await callShell('installUpdate');
}

export async function relaunch(): Promise<void> {
  await callShell('relaunch');
}

export interface UpdateAlert {
  title: string;
  description: string;
  confirm: string;
  /** Absent for a forced update: there is no way to decline. */
  cancel?: string;
}

/** What the update sequence needs from the application; the application passes its own services. */
export interface DesktopUpdateServices {
  currentVersion: string;
  checkUpdate(): Promise<UpdateCheckResult>;
  installUpdate(): Promise<void>;
  relaunch(): Promise<void>;
  /** Asks the back end whether this update must be installed. */
  isForcedUpdate(): Promise<boolean>;
  /** Resolves true when the user confirms. */
  alert(alert: UpdateAlert): Promise<boolean>;
  errorToast(text: string): void;
  logError(message: string, error: unknown): void;
  t(key: string, values?: Record<string, string>): string;
}

const text = (services: DesktopUpdateServices, key: string, values?: Record<string, string>) =>
  services.t(`DesktopAppUpdate.${key}`, values);

/** Checks for an update and walks the user through installing it and restarting. */
export async function runDesktopUpdate(services: DesktopUpdateServices): Promise<void> {
  let version: string;
  let forced: boolean;
  try {
    const check = await services.checkUpdate();
    if (!check.shouldUpdate) return;
    version = check.manifest.version ?? '';
    forced = await services.isForcedUpdate();
  } catch (error) {
    services.errorToast(text(services, 'updateError'));
    services.logError('Desktop app update failed', error);
    return;
  }

  const install = await services.alert({
    title: text(services, 'updateAlertTitle'),
    description: text(services, 'updateAlertDescription', {
      newVersion: version,
      currentVersion: services.currentVersion,
    }),
    confirm: text(services, 'updateAlertConfirmButton'),
    cancel: forced ? undefined : text(services, 'updateAlertCancelButton'),
  });
  if (!install) return;
  try {
    await services.installUpdate();
  } catch {
    return; // an installation failure is not reported to the user
  }
  const restart = await services.alert({
    title: text(services, 'restartAlertTitle'),
    description: text(services, 'restartAlertDescription'),
    confirm: text(services, 'restartAlertConfirmButton'),
    cancel: forced ? undefined : text(services, 'restartAlertCancelButton'),
  });
  if (restart) await services.relaunch();
}
