// The colour mode follows the system's preference, at start and whenever it changes.
import type { ColorMode } from './colors';

const DARK_QUERY = '(prefers-color-scheme: dark)';

export function systemColorMode(matchMedia: Window['matchMedia'] = window.matchMedia.bind(window)): ColorMode {
  return matchMedia(DARK_QUERY).matches ? 'dark' : 'light';
}

/** Sets "data-mode" on the root now and on every change of the preference; answers the unsubscribe function. */
export function followSystemColorMode(root: HTMLElement = document.documentElement, view: Window = window): () => void {
  const query = view.matchMedia(DARK_QUERY);
  const apply = () => root.setAttribute('data-mode', query.matches ? 'dark' : 'light');
  apply();
  query.addEventListener('change', apply);
  return () => query.removeEventListener('change', apply);
}
