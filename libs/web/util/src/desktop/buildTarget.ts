// What this bundle is (fixed when the web application is built).
declare const __QV_BUILD_VALUES__: { BUILD_TARGET: 'desktop' | 'web'; VERSION: string; COMMIT: string };

export const isDesktopBuild = (): boolean => __QV_BUILD_VALUES__.BUILD_TARGET === 'desktop';

export const buildVersion = (): { version: string; commit: string } => ({
  version: __QV_BUILD_VALUES__.VERSION,
  commit: __QV_BUILD_VALUES__.COMMIT,
});
