// Values fixed when the web application is built (see build/buildValues.ts).
declare const __QV_BUILD_VALUES__: {
  VERSION: string;
  ENV: string;
  BUILD_TARGET: 'desktop' | 'web';
  DEVELOPER_MENU_ENABLED: boolean;
  BRANCH: string;
  COMMIT: string;
  BUILD_DIST: string;
};

export const BUILD_VALUES = __QV_BUILD_VALUES__;
export const isDesktopApp = BUILD_VALUES.BUILD_TARGET === 'desktop';
export const isWebApp = !isDesktopApp;
export const isStoreBuild = BUILD_VALUES.BUILD_DIST === 'store';
