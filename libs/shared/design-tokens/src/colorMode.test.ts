// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { followSystemColorMode } from './colorMode';
import { colorVariable, themeStyleSheet } from './cssVariables';
import { quorvantaDark, quorvantaLight } from './colors';

/** A window whose colour-scheme preference the test switches. */
function systemWith(dark: boolean) {
  const listeners = new Set<() => void>();
  const query = {
    get matches() {
      return dark;
    },
    addEventListener: (_: string, listener: () => void) => listeners.add(listener),
    removeEventListener: (_: string, listener: () => void) => listeners.delete(listener),
  };
  const view = { matchMedia: () => query } as unknown as Window;
  return {
    view,
    listeners,
    switchTo(next: boolean) {
      dark = next;
      listeners.forEach((listener) => listener());
    },
  };
}

describe('colour mode', () => {
  it('follows the system at start and whenever the preference changes, until unsubscribed', () => {
    const root = document.createElement('html');
    const system = systemWith(false);
    const stop = followSystemColorMode(root, system.view);
    expect(root.getAttribute('data-mode')).toBe('light');
    system.switchTo(true);
    expect(root.getAttribute('data-mode')).toBe('dark');
    stop();
    expect(system.listeners.size).toBe(0);
  });

  it('gives both palettes the same names and a rule per mode', () => {
    expect(Object.keys(quorvantaDark).sort()).toEqual(Object.keys(quorvantaLight).sort());
    const css = themeStyleSheet();
    expect(css).toContain(`:root[data-mode="light"]{color-scheme:light;`);
    expect(css).toContain(`${colorVariable('brand80')}:#492AF9;`);
    expect(css).toContain('--qv-space-n16:-16px;');
    expect(colorVariable('staticBase0')).toBe('--qv-color-static-base-0');
    expect(colorVariable('baseBG')).toBe('--qv-color-base-bg');
  });
});
