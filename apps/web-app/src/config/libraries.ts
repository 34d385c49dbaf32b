// Fills the libraries' injection points at load, before any screen renders.
import {
  broadcastLogin,
  broadcastLogout,
  createPasswordProvider,
  createWebStorage,
  events,
  getLocale,
  getTranslation,
  initBroadcastChannel,
  setLanguageProvider,
  setLocale,
  setPasswordProvider,
  setStorage,
  setStore,
  BASE_LOCALE,
} from '@quorvanta/util';
import { setDefaultOptions } from 'date-fns';
import { de } from 'date-fns/locale';
import { createAppStore } from './store';
import { isDesktopApp } from './buildValues';

let installed = false;

export function installLibraries(): void {
  if (installed) return;
  installed = true;

  initBroadcastChannel();
  // Before web storage is installed: the base locale must not overwrite a stored choice that start-up reads later.
  void setLocale(BASE_LOCALE);
  setDefaultOptions({ locale: de });

  const persistent = createWebStorage(() => window.localStorage);
  setStorage(persistent);
  setStore(createAppStore());
  setPasswordProvider(
    createPasswordProvider({
      persistent,
      session: createWebStorage(() => window.sessionStorage),
      desktop: isDesktopApp,
    }),
  );
  setLanguageProvider({ getTranslations: () => getTranslation().botLibrary, getLanguage: getLocale });

  // Other windows follow this window's sign-in and sign-out.
  events.on('login', (login) => broadcastLogin(login));
  events.on('logout', () => broadcastLogout());
}
