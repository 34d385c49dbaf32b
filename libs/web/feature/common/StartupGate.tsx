// Decides what fills the window: the spinner until start-up has finished, then the missing-connection
// or fatal-crash screen when one is open, otherwise the routed page.
import { useEffect, useState, type ReactNode } from 'react';
import { getLoggingProvider, getStore, useSelector } from '@quorvanta/util';
import {
  getStartupServices,
  initialize,
  initializeOnce,
  openFatalCrash,
  useScreenGates,
  type BuildFacts,
  type UiRoot,
} from '@quorvanta/feature/ui';
import { LoadingScreen } from '@quorvanta/design-system';
import { usePageVisible } from '@quorvanta/web-hooks';
import { FatalCrash, MissingConnection } from './ErrorScreens';

function useStartUp(build: BuildFacts): boolean {
  const [finished, setFinished] = useState(false);
  useEffect(() => {
    let mounted = true;
    initializeOnce(() => getStore<UiRoot>().dispatch(initialize(build)))
      .catch((error: unknown) => {
        // Without this the spinner would stay for good.
        getLoggingProvider().logException(error, { type: 'fatal' });
        openFatalCrash();
      })
      .finally(() => mounted && setFinished(true));
    return () => {
      mounted = false;
    };
  }, [build]);
  return finished;
}

export function StartupGate({ build, children }: { build: BuildFacts; children: ReactNode }) {
  const initFinished = useStartUp(build);
  const { profile } = getStartupServices();
  const authenticated = useSelector(profile.selectIsAuthenticated);
  const gates = useScreenGates();

  useEffect(() => {
    if (initFinished && authenticated)
      profile.loadAfterStart().catch((error: unknown) => getLoggingProvider().logException(error));
  }, [initFinished, authenticated, profile]);

  usePageVisible(() => {
    if (initFinished && authenticated) profile.refetchUser().catch(() => undefined);
  });

  if (!initFinished) return <LoadingScreen />;
  if (gates.missingConnection) return <MissingConnection />;
  if (gates.fatalCrash) return <FatalCrash />;
  return children;
}
