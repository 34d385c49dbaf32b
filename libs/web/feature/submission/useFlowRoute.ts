// What every screen of the review flow does first: keep the route in the year's family, make the
// route's year the active one and load it, then apply the page's guards. A failing guard replaces
// the route, so "back" does not return to the refused step.
import { useEffect, useState } from 'react';
import { getLoggingProvider, getState, useSelector } from '@quorvanta/util';
import { fetchBots, legacyChatSelectors, switchBot, type ChatRoot } from '@quorvanta/sdk';
import { fetchYear, yearsSelectors, type YearKind, type YearsRoot } from '@quorvanta/feature/years';
import { flowPath, reachablePage, useGuardRedirect, type PageKey } from '@quorvanta/feature/submission';
import { useAuthenticatedRequired } from '@quorvanta/web-feature/profile';
import { useContextRequired } from '@quorvanta/web-feature/years';
import { useRouter } from '@quorvanta/web-hooks';

export interface FlowRoute {
  yearId: string | undefined;
  /** The route's year parameter. */
  param: string | undefined;
  /** The year is loaded and the user may stay on the page. */
  allowed: boolean;
  /** The address of another page of the flow for this year. */
  pathOf(key: PageKey): string;
}

/** Loads what the guards judge: a task-based year with its tasks, a legacy year's chat. */
async function loadRouteYear(yearId: string, legacy: boolean): Promise<void> {
  if (!legacy) {
    await fetchYear(yearId);
    return;
  }
  const state = getState<ChatRoot>();
  if (state.chat.bots.list.length === 0) await fetchBots();
  if (
    legacyChatSelectors.getActiveBot(getState<ChatRoot>()).id !== yearId ||
    !legacyChatSelectors.getHasMessages(state)
  )
    await switchBot(yearId);
}

export function useFlowRoute(key: PageKey): FlowRoute {
  const router = useRouter();
  const legacy = router.pattern?.startsWith('/steuerjahr/') ?? false;
  const kind: YearKind = legacy ? 'chatBased' : 'taskBased';
  const param = legacy ? router.params.id : router.params.yearId;
  const signedIn = useAuthenticatedRequired();
  const yearId = useSelector((state: YearsRoot) =>
    param === undefined ? undefined : yearsSelectors.getMappedYearId(state, param, kind),
  );
  const pathOf = (target: PageKey, ofLegacy = legacy) =>
    param === undefined ? '/' : flowPath(target, ofLegacy, param);
  useContextRequired(kind, param, pathOf(key, !legacy));

  const [loadedYearId, setLoadedYearId] = useState<string>();
  useEffect(() => {
    if (!signedIn || yearId === undefined) return;
    let current = true;
    loadRouteYear(yearId, legacy)
      .catch((error: unknown) => getLoggingProvider().logException(error))
      .finally(() => current && setLoadedYearId(yearId));
    return () => {
      current = false;
    };
  }, [signedIn, yearId, legacy]);

  const known = useSelector((state: YearsRoot) => Boolean(yearsSelectors.getYear(state, yearId)));
  const loaded = loadedYearId === yearId && yearId !== undefined;
  const redirect = useGuardRedirect(key, loaded ? yearId : undefined);
  const redirectPath = redirect === undefined ? undefined : pathOf(redirect);
  useEffect(() => {
    if (redirectPath !== undefined) router.replace(redirectPath);
  }, [redirectPath, router]);

  return {
    yearId,
    param,
    allowed: signedIn && loaded && known && redirect === undefined,
    pathOf: (target) => pathOf(reachablePage(target)),
  };
}
