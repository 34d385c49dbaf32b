// What the desktop update sequence needs from the application: the shell's updater, the back end's
// forced-update answer, and the application's alerts, toasts, texts and log.
import { Api } from '@quorvanta/api';
import { getLoggingProvider, getTranslation } from '@quorvanta/util';
import { showAlert, toast } from '@quorvanta/web-util';
import { checkUpdate, installUpdate, relaunch, type DesktopUpdateServices } from '@quorvanta/web-util/desktop';
import { BUILD_VALUES } from './buildValues';

/** "Section.key" of the catalogue, rendered with the values. */
function text(key: string, values?: Record<string, string>): string {
  const entry = key
    .split('.')
    .reduce<unknown>((node, part) => (node as Record<string, unknown> | undefined)?.[part], getTranslation());
  if (typeof entry !== 'function') throw new Error(`No text "${key}" in the catalogue`);
  return (entry as (values?: Record<string, string>) => string)(values);
}

export const desktopUpdateServices: DesktopUpdateServices = {
  currentVersion: BUILD_VALUES.VERSION,
  checkUpdate,
  installUpdate,
  relaunch,
  isForcedUpdate: async () => (await Api.fetchForcedUpdates()).updateType === 'forced',
  // Confirm answers true; any other way of closing (cancel) answers false.
  alert: ({ title, description, confirm, cancel }) =>
    new Promise((resolve) =>
      showAlert({
        headline: title,
        description,
        submitText: confirm,
        cancelText: cancel,
        onSubmit: () => resolve(true),
        onClose: () => resolve(false),
      }),
    ),
  errorToast: (message) => toast.error(message),
  logError: (message, error) =>
    getLoggingProvider().logMessage(message, { type: 'error', data: { error: String(error) } }),
  t: text,
};
