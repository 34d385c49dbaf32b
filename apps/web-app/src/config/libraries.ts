// Fills the libraries' injection points at load, before any screen renders. Order matters where noted.
import {
  broadcastLogin,
  broadcastLogout,
  createPasswordProvider,
  createWebStorage,
  events,
  getDevice,
  getLocale,
  getStore,
  getTranslation,
  initBroadcastChannel,
  setChatConfig,
  setFunctionsProvider,
  setLanguageProvider,
  setLocale,
  setApiProvider,
  setPasswordProvider,
  setPlacesProvider,
  setSessionStorage,
  setStorage,
  setStore,
  setTrackingProvider,
  setYearIdSelector,
  track,
  BASE_LOCALE,
} from '@quorvanta/util';
import { openFatalCrash, openMissingConnection, uiActions, type UiRoot } from '@quorvanta/feature/ui';
import { requestStoreRating } from '@quorvanta/web-util';
import { createDesktopPasswordKeeper } from '@quorvanta/web-util/desktop';
import { createPlacesProvider, createTaskUrlProvider } from '@quorvanta/api';
import { getActiveYearId, getLatestTaskContext } from '@quorvanta/feature/years';
import {
  getDeepLinkAction,
  setDeepLink,
  setDeepLinkAction,
  subscribeDeepLinkRemoval,
} from '@quorvanta/feature/deeplinking';
import { setDefaultOptions } from 'date-fns';
import { de } from 'date-fns/locale';
import { createAppStore } from './store';
import { isDesktopApp } from './buildValues';
import { installStartupServices } from './startup';
import { installChatEngine } from './chat';
import { installErrorReporting } from './errorReporting';
import { analytics } from './tracking';

let installed = false;

/** Keeps `--vh` at one hundredth of the window's inner height (full-height layouts in the web view). */
function installViewportHeight(): void {
  const update = () => document.documentElement.style.setProperty('--vh', `${window.innerHeight / 100}px`);
  update();
  window.addEventListener('resize', update);
  window.addEventListener('orientationchange', update);
}

export function installLibraries(): void {
  if (installed) return;
  installed = true;

  void installErrorReporting();
  initBroadcastChannel();
  // Before web storage is installed: the base locale must not overwrite a stored choice that start-up reads later.
  void setLocale(BASE_LOCALE);
  installViewportHeight();
  setDefaultOptions({ locale: de });

  const persistent = createWebStorage(() => window.localStorage);
  const session = createWebStorage(() => window.sessionStorage);
  setStorage(persistent);
  setSessionStorage(session);
  setStore(createAppStore());
  // The desktop build keeps the tokens in the system's credential store, never in web storage.
  setPasswordProvider(
    isDesktopApp
      ? createDesktopPasswordKeeper(persistent)
      : createPasswordProvider({
          persistent,
          session,
          desktop: false,
        }),
  );
  // The web screens label edits themselves and move between chats without a custom transition.
  setChatConfig({ inlineEditLabel: false, useCustomTransition: false });
  setTrackingProvider(analytics);
  setFunctionsProvider({
    requestStoreRating: () => requestStoreRating(getDevice()),
    // The pending deep link survives another window's sign-in reload through its address.
    getDeepLink: () => getDeepLinkAction()?.url,
    setDeepLink: async (url) => {
      if (url) await setDeepLink(url);
      else setDeepLinkAction(undefined);
    },
  });
  subscribeDeepLinkRemoval();
  setLanguageProvider({ getTranslations: () => getTranslation().botLibrary, getLanguage: getLocale });
  installStartupServices();
  // Help texts and server checks go to the open task's own paths; address search goes to the back end.
  setApiProvider(createTaskUrlProvider(() => getLatestTaskContext()));
  setYearIdSelector(getActiveYearId);
  setPlacesProvider(createPlacesProvider());
  installChatEngine(getStore());

  // The app counts as ready once the feature flags are read, whether that worked or not.
  void getStore<UiRoot>().dispatch(uiActions.loadFeatureFlags());

  events.on('missingConnection', () => openMissingConnection());
  events.on('fatalCrash', () => openFatalCrash());
  events.on('changeLocale', (locale) => setLocale(locale));
  // Other windows follow this window's sign-in and sign-out.
  events.on('login', (login) => {
    broadcastLogin(login);
    void track('login');
  });
  events.on('logout', () => broadcastLogout());
}
