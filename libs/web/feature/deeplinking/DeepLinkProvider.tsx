// Turns incoming links into the pending deep-link action and runs it once start-up has finished and
// its dependencies hold; a waiting action stays pending (for example until the user signs in).
import { useEffect, useRef, type ReactNode } from 'react';
import { getLoggingProvider, useSelector } from '@quorvanta/util';
import { useInitFinished, useIsAuthenticated } from '@quorvanta/feature/profile';
import { useAppReady, useRemoteConfigInitialized } from '@quorvanta/feature/ui';
import { yearsSelectors, type YearsRoot } from '@quorvanta/feature/years';
import {
  deeplink,
  dependenciesMet,
  parseUrl,
  setDeepLinkAction,
  useDeepLinkAction,
} from '@quorvanta/feature/deeplinking';
import { useRouter } from '@quorvanta/web-hooks';
import { useDeeplink } from './useDeeplink';
import { runDeepLinkAction } from './runDeepLinkAction';

const selectYearsLoaded = (state: YearsRoot) => yearsSelectors.getYears(state).length > 0;

export interface DeepLinkProviderProps {
  /** Desktop build: links come from the shell. */
  desktop: boolean;
  /** Production build: links to other environments are not followed. */
  production: boolean;
  children: ReactNode;
}

export function DeepLinkProvider({ desktop, production, children }: DeepLinkProviderProps) {
  const router = useRouter();
  const replace = useRef((route: string) => router.replace(route));
  // A link to the page already shown (the browser opened it) changes nothing.
  replace.current = (route: string) => {
    if (route !== `${router.pathname}${router.search}`) router.replace(route);
  };

  useDeeplink(desktop, (link) => {
    const action = parseUrl(deeplink(link));
    if (action) setDeepLinkAction(action);
    // Logged without the query: links carry sign-in and confirmation codes there.
    else if (desktop) getLoggingProvider().logMessage(`Unknown deeplink: ${link.split('?')[0]}`, { type: 'debug' });
  });

  const pending = useDeepLinkAction();
  const initFinished = useInitFinished();
  const appReady = useAppReady();
  const authenticated = useIsAuthenticated();
  const yearsLoaded = useSelector(selectYearsLoaded);
  const remoteConfigInitialized = useRemoteConfigInitialized();

  useEffect(() => {
    if (!pending || !initFinished || !appReady) return;
    if (!dependenciesMet(pending, { authenticated, yearsLoaded, remoteConfigInitialized })) return;
    setDeepLinkAction(undefined);
    runDeepLinkAction(pending, { replace: (route) => replace.current(route), production }).catch((error: unknown) =>
      getLoggingProvider().logException(error),
    );
  }, [pending, initFinished, appReady, authenticated, yearsLoaded, remoteConfigInitialized, production]);

  // A link that waits has nothing to show on the not-found page (an address no route matches): start from home.
  const onNotFound = (router.pattern ?? '/404') === '/404';
  useEffect(() => {
    if (!pending || !onNotFound) return;
    const timer = setTimeout(() => replace.current('/'));
    return () => clearTimeout(timer);
  }, [pending, onNotFound]);

  return children;
}
