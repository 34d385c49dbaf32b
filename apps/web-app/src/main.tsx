import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './App';
import { startShellLinks } from '@quorvanta/web-util/desktop';
import { isDesktopApp } from './config/buildValues';
import { installLibraries } from './config/libraries';

// The shell holds links until the page listens: listen from the first moment; the deep-link handling takes them.
if (isDesktopApp) startShellLinks();

installLibraries();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
