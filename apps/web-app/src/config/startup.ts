// What start-up needs from the other features. The profile side is the interim session restore
// (./sessionRestore.ts) until the profile feature provides `init`.
import { Api } from '@quorvanta/api';
import { buildDevice, getStorage } from '@quorvanta/util';
import { setStartupServices, type BuildFacts } from '@quorvanta/feature/ui';
import { BUILD_VALUES, isDesktopApp } from './buildValues';
import { sessionRestore } from './sessionRestore';

export const BUILD_FACTS: BuildFacts = {
  env: BUILD_VALUES.ENV,
  isDesktopApp,
  developerMenuEnabled: BUILD_VALUES.DEVELOPER_MENU_ENABLED,
};

export function installStartupServices(): void {
  setStartupServices({
    profile: sessionRestore,
    fetchConfig: () => Api.fetchConfig(),
    // No tracking back end is configured for this build.
    initTracking: () => undefined,
    buildDevice: () =>
      buildDevice({
        buildTarget: BUILD_VALUES.BUILD_TARGET,
        appVersion: BUILD_VALUES.VERSION,
        userAgent: navigator.userAgent,
        storage: getStorage(),
      }),
  });
}
