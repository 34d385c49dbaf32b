// What start-up needs from the other features.
import { Api } from '@quorvanta/api';
import { buildDevice, getStorage } from '@quorvanta/util';
import { setStartupServices, type BuildFacts } from '@quorvanta/feature/ui';
import { BUILD_VALUES, isDesktopApp } from './buildValues';
import { profileStartup, subscribeTokenUpdates } from '@quorvanta/feature/profile';

export const BUILD_FACTS: BuildFacts = {
  env: BUILD_VALUES.ENV,
  isDesktopApp,
  developerMenuEnabled: BUILD_VALUES.DEVELOPER_MENU_ENABLED,
};

export function installStartupServices(): void {
  subscribeTokenUpdates();
  setStartupServices({
    // Support status and surveys join here once their features exist.
    profile: profileStartup(async () => undefined),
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
