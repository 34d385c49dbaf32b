// The frame around every page. Providers, outermost first: animation settings, hot-key scopes,
// motion settings, theme, store; inside the store the start-up gate wraps the routed page and the
// desktop updater, and the dialog, alert, failure and toast hosts sit beside it. The deep-link,
// tracking and notification providers join here as their features arrive; the task context follows the route.
import { Suspense, useMemo, type ReactNode } from 'react';
import { Provider as StoreProvider } from 'react-redux';
import { getStore } from '@quorvanta/util';
import { useAnimationSettings } from '@quorvanta/feature/ui';
import {
  AlertHost,
  AnimationSettingsProvider,
  DialogHost,
  MotionSettings,
  ThemeProvider,
  ToastArea,
} from '@quorvanta/design-system';
import { HotkeyScopesProvider, NavigationProvider, type Navigation } from '@quorvanta/web-hooks';
import { FailureHost, StartupGate } from '@quorvanta/web-feature/common';
import { DesktopUpdater } from '@quorvanta/web-util/desktop';
import { TaskContextFollower } from '@quorvanta/web-feature/years';
import { RouterProvider, useRouterState } from './router';
import { PAGES } from './pages';
import { BUILD_FACTS } from './config/startup';
import { desktopUpdateServices } from './config/desktopUpdate';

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

export function App() {
  return (
    <AnimationSettingsFromStore>
      <HotkeyScopesProvider initiallyActive={['chat', 'support']}>
        <MotionSettings>
          <ThemeProvider>
            <StoreProvider store={getStore()}>
              <RouterProvider>
                <RouterBridge>
                  <TaskContextFollower />
                  <StartupGate build={BUILD_FACTS}>
                    <RoutedPage />
                    <DesktopUpdater services={desktopUpdateServices} />
                  </StartupGate>
                  <DialogHost />
                  <AlertHost />
                  <FailureHost />
                  <ToastArea />
                </RouterBridge>
              </RouterProvider>
            </StoreProvider>
          </ThemeProvider>
        </MotionSettings>
      </HotkeyScopesProvider>
    </AnimationSettingsFromStore>
  );
}
