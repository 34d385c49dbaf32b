// Installs the token variables once and keeps "data-mode" on the root in step with the system.
import { useEffect, type ReactNode } from 'react';
import { followSystemColorMode, themeStyleSheet } from '@quorvanta/design-tokens';

const STYLE_ID = 'qv-theme';

export function installThemeStyleSheet(doc: Document = document): void {
  if (doc.getElementById(STYLE_ID)) return;
  const style = doc.createElement('style');
  style.id = STYLE_ID;
  style.textContent = themeStyleSheet();
  doc.head.appendChild(style);
}

export function ThemeProvider({ children }: { children: ReactNode }) {
  useEffect(() => {
    installThemeStyleSheet();
    return followSystemColorMode();
  }, []);
  return children;
}
