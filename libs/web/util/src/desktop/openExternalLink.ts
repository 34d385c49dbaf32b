// Opens a link outside the application: the system's handler in the desktop build (the shell refuses
// links outside its allow-list), a new browsing context in the browser.
import { isDesktopBuild } from './buildTarget';
import { callShell } from './shellBridge';

export type WindowFeatures = Record<string, string | number | boolean>;

export function windowFeaturesText(features: WindowFeatures): string {
  return Object.entries(features)
    .map(([name, value]) => `${name}=${String(value)}`)
    .join(',');
}

export async function openExternalLink(link: string, features: WindowFeatures = {}): Promise<void> {
  if (isDesktopBuild()) {
    await callShell('open', link);
    return;
  }
  window.open(link, '_blank', windowFeaturesText({ noopener: true, noreferrer: false, ...features }));
}
