// Opening a year without knowing its kind, and the routes of task-based years.
import { useMemo } from 'react';
import { getState, getStore } from '@quorvanta/util';
import { useChatNavigator, useRouter } from '@quorvanta/web-hooks';
import { yearsActions, yearsSelectors, type YearsRoot } from '@quorvanta/feature/years';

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

/** Opens a legacy year through its chat routes and a task-based year through the year navigation. */
export function useYearNavigator() {
  const chatNavigator = useChatNavigator();
  const openModern = useYearNavigation();
  return useMemo(
    () => async (yearId: string) => {
      const year = yearsSelectors.getYear(getState<YearsRoot>(), yearId);
      if (!year?.legacy) return openModern(yearId);
      const bot = { id: year.id, year: year.scope === 'production' ? year.year : undefined };
      // The dashboard after sending is not built yet: a delivered year opens its chat until then.
      chatNavigator.openChat(bot);
    },
    [chatNavigator, openModern],
  );
}
