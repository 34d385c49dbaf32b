// The frame around every page. Providers, outermost first: links, animation settings, hot-key scopes,
// motion settings, theme, toast area, store; inside the store the router, the task context follower and
// the page metadata, then the start-up gate around tracking, notifications and the deep-link provider,
// which wraps the routed page and the desktop updater. The dialog, alert and failure hosts sit beside the gate.
import { Suspense, useEffect, useMemo, type ReactNode } from 'react';
import { Provider as StoreProvider } from 'react-redux';
import { getStore } from '@quorvanta/util';
import { useAnimationSettings } from '@quorvanta/feature/ui';
import {
  AlertHost,
  AnimationSettingsProvider,
  DialogHost,
  LinkProvider,
  MotionSettings,
  ThemeProvider,
  ToastArea,
} from '@quorvanta/design-system';
import { HotkeyScopesProvider, NavigationProvider, useRouter, type Navigation } from '@quorvanta/web-hooks';
import { FailureHost, StartupGate } from '@quorvanta/web-feature/common';
import { NotificationsProvider } from '@quorvanta/web-feature/home/notifications';
import { DeepLinkProvider, openLinkInApp } from '@quorvanta/web-feature/deeplinking';
import { DesktopUpdater } from '@quorvanta/web-util/desktop';
import { AnswerLinkFollower, TaskContextFollower } from '@quorvanta/web-feature/years';
import { RouterProvider, useRouterState } from './router';
import { PAGES } from './pages';
import { PageMetadata } from './PageMetadata';
import { BUILD_FACTS } from './config/startup';
import { desktopUpdateServices } from './config/desktopUpdate';
import { analytics } from './config/tracking';

function RoutedPage() {
  const { match } = useRouterState();
  const Page = PAGES[match?.pattern ?? '/404'];
  return (
    <Suspense fallback={null}>
      <Page />
    </Suspense>
  );
}

/** Lets features navigate through the application's router without importing it. */
function RouterBridge({ children }: { children: ReactNode }) {
  const { location, match, push, replace } = useRouterState();
  const navigation = useMemo<Navigation>(
    () => ({ ...location, pattern: match?.pattern, params: match?.params ?? {}, push, replace }),
    [location, match, push, replace],
  );
  return <NavigationProvider value={navigation}>{children}</NavigationProvider>;
}

function AnimationSettingsFromStore({ children }: { children: ReactNode }) {
  return <AnimationSettingsProvider value={useAnimationSettings()}>{children}</AnimationSettingsProvider>;
}

/** Reports a page view when the page mounts and after every route change. */
function Tracking({ children }: { children: ReactNode }) {
  const { pathname } = useRouter();
  useEffect(() => {
    void analytics.pageView(pathname);
  }, [pathname]);
  return children;
}

export function App() {
  return (
    <LinkProvider openLink={openLinkInApp}>
      <AnimationSettingsFromStore>
        <HotkeyScopesProvider initiallyActive={['chat', 'support']}>
          <MotionSettings>
            <ThemeProvider>
              <ToastArea />
              <StoreProvider store={getStore()}>
                <RouterProvider>
                  <RouterBridge>
                    <TaskContextFollower />
                    <AnswerLinkFollower />
                    <PageMetadata />
                    <StartupGate build={BUILD_FACTS}>
                      <Tracking>
                        <NotificationsProvider>
                          <DeepLinkProvider desktop={BUILD_FACTS.isDesktopApp} production={BUILD_FACTS.env === 'prod'}>
                            <RoutedPage />
                            <DesktopUpdater services={desktopUpdateServices} />
                          </DeepLinkProvider>
                        </NotificationsProvider>
                      </Tracking>
                    </StartupGate>
                    <DialogHost />
                    <AlertHost />
                    <FailureHost />
                  </RouterBridge>
                </RouterProvider>
              </StoreProvider>
            </ThemeProvider>
          </MotionSettings>
        </HotkeyScopesProvider>
      </AnimationSettingsFromStore>
    </LinkProvider>
  );
}
