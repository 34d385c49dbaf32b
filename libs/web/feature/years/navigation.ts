// Opening a year without knowing its kind, and the routes of task-based years.
import { useMemo } from 'react';
import { getState, getStore } from '@quorvanta/util';
import { chatRouteParameter, useRouter } from '@quorvanta/web-hooks';
import { useDebug } from '@quorvanta/feature/ui';
import type { BotStatus } from '@quorvanta/feature/chat';
import { legacyChatActions, legacyChatSelectors, type ChatRoot } from '@quorvanta/sdk';
import { yearsActions, yearsSelectors, type YearsRoot } from '@quorvanta/feature/years';
import { flowPath, reachablePage, type PageKey } from '@quorvanta/feature/submission';

/** Routes of a task-based year, named by its route parameter. */
export function useModernNavigator() {
  const router = useRouter();
  return useMemo(
    () => ({
      year: (param: string) => router.push({ pattern: '/jahr/[yearId]', params: { yearId: param } }),
      messages: (param: string, taskId: string) =>
        router.push({ pattern: '/jahr/[yearId]/abschnitt/[taskId]', params: { yearId: param, taskId } }),
      // The dashboard after sending is not built yet: a delivered year opens its overview until then.
      done: (param: string) => router.push({ pattern: '/jahr/[yearId]', params: { yearId: param } }),
      home: () => router.push('/'),
    }),
    [router],
  );
}

/**
 * Opens a task-based year where the user left off: a delivered year on its dashboard (reloading it
 * meanwhile; its overview until the dashboard exists), a year not yet started at its intro task, any other at its task overview.
 */
export function useYearNavigation() {
  const navigator = useModernNavigator();
  return useMemo(
    () => async (yearId: string) => {
      const state = () => getState<YearsRoot>();
      const dispatch = getStore<YearsRoot>().dispatch;
      const year = yearsSelectors.getYear(state(), yearId);
      if (!year) return;
      const param = yearsSelectors.getYearParam(state(), yearId);
      if (yearsSelectors.getWasDeliveredBefore(state(), yearId)) {
        void dispatch(yearsActions.fetchYear(yearId)).catch(() => undefined);
        navigator.done(param);
        return;
      }
      if (yearsSelectors.getTasks(state(), yearId).length === 0) await dispatch(yearsActions.fetchYear(yearId));
      const intro = yearsSelectors.getIntroTask(state(), yearId);
      if (!yearsSelectors.getHasStartedWithYear(state(), yearId) && intro) navigator.messages(param, intro.id);
      else navigator.year(param);
    },
    [navigator],
  );
}

/**
 * The page a legacy year opens on: its chat while it was never delivered and is still being answered,
 * else its dashboard. Unknown status: the chat.
 */
export function legacyYearPage(status: BotStatus | undefined): PageKey {
  if (!status) return 'year';
  const answering = status.status === 'open' || status.status === 'editing';
  return answering && !status.lastDelivered ? 'year' : 'dashboard';
}

/** Opens a legacy year by its bot, loading the bots once when it is not known yet. */
export function useLegacyYearNavigator() {
  const router = useRouter();
  const debug = useDebug();
  return useMemo(
    () => async (botId: string) => {
      const dispatch = getStore<ChatRoot>().dispatch;
      const findBot = () => legacyChatSelectors.getBots(getState<ChatRoot>()).find((bot) => bot.id === botId);
      if (!findBot()) await dispatch(legacyChatActions.fetchBots());
      const bot = findBot();
      if (!bot) return;
      const year = yearsSelectors.getYear(getState<YearsRoot>(), botId);
      // A year of another scope than production is named by its id.
      const production = (year?.scope ?? bot.scope) === 'production';
      const number = year?.year ?? (bot.year > 0 ? bot.year : undefined);
      const param = chatRouteParameter({ id: botId, year: production ? number : undefined }, debug);
      // Pages that are not built yet (the dashboard) open the year's chat.
      router.push(flowPath(reachablePage(legacyYearPage(bot.botStatus)), true, param));
    },
    [router, debug],
  );
}

/** Opens a legacy year through its chat routes and a task-based year through the year navigation. */
export function useYearNavigator() {
  const openLegacy = useLegacyYearNavigator();
  const openModern = useYearNavigation();
  return useMemo(
    () => async (yearId: string) => {
      const year = yearsSelectors.getYear(getState<YearsRoot>(), yearId);
      if (year?.legacy) return openLegacy(yearId);
      return openModern(yearId);
    },
    [openLegacy, openModern],
  );
}
