// Whether this bundle is the desktop build (fixed when the web application is built).
declare const __QV_BUILD_VALUES__: { BUILD_TARGET: 'desktop' | 'web' };

export const isDesktopBuild = (): boolean => __QV_BUILD_VALUES__.BUILD_TARGET === 'desktop';
