import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { startShellLinks } from '@quorvanta/web-util/desktop';
import { installThemeStyleSheet } from '@quorvanta/design-system';
import '@quorvanta/design-system/styles.css';
import { App } from './App';
import { isDesktopApp } from './config/buildValues';
import { installLibraries } from './config/libraries';

// The shell holds links until the page listens: listen from the first moment; the deep-link handling takes them.
if (isDesktopApp) startShellLinks();

installLibraries();
// Before the first render, so the spinner already has its colours.
installThemeStyleSheet();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
