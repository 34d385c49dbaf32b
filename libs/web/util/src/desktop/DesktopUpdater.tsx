// Invisible element that runs the update sequence once per page load in the desktop build (not in a
// store build, which is updated by its store).
import { useEffect } from 'react';
import { isDesktopBuild } from './buildTarget';
import { runDesktopUpdate, type DesktopUpdateServices } from './updates';

declare const __QV_BUILD_VALUES__: { BUILD_DIST: string };

let checkedThisPageLoad = false;

export function DesktopUpdater({ services }: { services: DesktopUpdateServices }) {
  useEffect(() => {
    if (checkedThisPageLoad || !isDesktopBuild() || __QV_BUILD_VALUES__.BUILD_DIST === 'store') return;
    checkedThisPageLoad = true;
    void runDesktopUpdate(services);
  }, [services]);
  return null;
}
