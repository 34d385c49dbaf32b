// @vitest-environment jsdom
// Years and tasks against the real back end on loopback: the list, one year with its tasks, and the
// task context (with the task paths it selects) following the route.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { cleanup, render, waitFor } from '@testing-library/react';
import {
  getRequestHandler,
  setApiProvider,
  setConfig,
  setDevice,
  setLanguageProvider,
  setRequestHandler,
  setStore,
  setUser,
  type RequestHandler,
} from '@quorvanta/util';
import { Api, createTaskUrlProvider } from '@quorvanta/api';
import { device } from '@quorvanta/api/testing/fakeBackEnd';
import { DEMO_EMAIL, DEMO_PASSWORD, startBackEnd, type RunningBackEnd } from '@quorvanta/api/testing/realBackEnd';
import { createRootStore } from '@quorvanta/feature/store';
import { fullStickerSchema, yearsActions, yearsSelectors } from '@quorvanta/feature/years';

const { fetchYear, fetchYears } = yearsActions;
import { NavigationProvider, type Navigation } from '@quorvanta/web-hooks';
import { TaskContextFollower } from './TaskContextFollower';

const platformFetch: RequestHandler = getRequestHandler();
const START_TIMEOUT = 30_000;

let backEnd: RunningBackEnd;
beforeAll(async () => {
  backEnd = await startBackEnd();
}, START_TIMEOUT);
afterAll(() => backEnd?.stop());
afterEach(() => {
  cleanup();
  setApiProvider((path) => path);
});

beforeEach(async () => {
  setConfig({ apiUrl: backEnd.apiUrl, oauthClientId: 'vxwfpvqxs-gsrszsk-dumkoj', debug: false, paymentProviders: [] });
  await setDevice(device);
  setLanguageProvider({ getTranslations: () => ({}) as never, getLanguage: () => 'de' });
  setRequestHandler(platformFetch);
  setUser(null);
});

/** A store for the signed-in account, its profile slice holding the account as the back end has it. */
async function signedInStore() {
  await Api.login(DEMO_EMAIL, DEMO_PASSWORD);
  const store = createRootStore({ preloadedState: { user: { user: await Api.fetchUser() } } as never });
  setStore(store);
  return store;
}

describe('years against the back end', () => {
  it('loads the years of an account, then one year with its tasks', async () => {
    const store = await signedInStore();
    const { years, activeYearId } = await store.dispatch(fetchYears(false));
    const state = () => store.getState();
    expect(years.length).toBeGreaterThan(1);
    expect(state().years.fetchingYears).toBe('done');
    expect(state().years.yearIds).toEqual(years.map((y) => y.id));
    expect(state().years.activeYearId).toBe(activeYearId);

    const chosen = years[0];
    await store.dispatch(fetchYear(chosen.id, { context: 'year' }));
    expect(state().years.activeYearId).toBe(chosen.id);
    const tasks = yearsSelectors.getTasks(state(), chosen.id);
    expect(tasks.length).toBeGreaterThan(0);
    for (const task of tasks) expect(fullStickerSchema.safeParse(task.stickerConfig).success).toBe(true);
    expect(yearsSelectors.getYearActionStatus(state(), chosen.id)).toBe('inProgress');
    expect(yearsSelectors.getHasStartedWithYear(state(), chosen.id)).toBe(
      !yearsSelectors.getIntroTask(state(), chosen.id),
    );
    expect(yearsSelectors.getMappedYearId(state(), yearsSelectors.getYearParam(state(), chosen.id), 'taskBased')).toBe(
      chosen.id,
    );
  });

  it('gives an anonymous user the introductory year only, and keeps it', async () => {
    const anonymous = await Api.createUser();
    const store = createRootStore({ preloadedState: { user: { user: anonymous.user } } as never });
    const { years } = await store.dispatch(fetchYears(false));
    expect(years).toHaveLength(1);
    expect(store.getState().years.yearIds).toEqual([years[0].id]);
  });

  it('drops a list that belongs to another sign-in state', async () => {
    await Api.login(DEMO_EMAIL, DEMO_PASSWORD);
    // The profile still holds the anonymous account that was signed in when the request started.
    const store = createRootStore({ preloadedState: { user: { user: { state: 'temporary' } } } as never });
    await store.dispatch(fetchYears(false));
    expect(store.getState().years).toMatchObject({ yearIds: [], fetchingYears: 'none' });
  });

  it('keeps the task context on the route and asks help at the open task', async () => {
    const store = await signedInStore();
    const { years } = await store.dispatch(fetchYears(false));
    const chosen = years.find((y) => y.scope === 'production') ?? years[0];
    await store.dispatch(fetchYear(chosen.id));
    const [first] = yearsSelectors.getTasks(store.getState(), chosen.id);
    const param = yearsSelectors.getYearParam(store.getState(), chosen.id);
    setApiProvider(createTaskUrlProvider(() => yearsSelectors.getLatestTaskContext(store.getState())));
    const seen: string[] = [];
    setRequestHandler((url, options) => {
      seen.push(new URL(url).pathname);
      return platformFetch(url, options);
    });

    const navigation = (pattern: string, params: Record<string, string>): Navigation => ({
      pathname: '',
      search: '',
      pattern,
      params,
      push: () => undefined,
      replace: () => undefined,
    });
    const view = render(
      <NavigationProvider value={navigation('/jahr/[yearId]/abschnitt/[taskId]', { yearId: param, taskId: first.id })}>
        <TaskContextFollower />
      </NavigationProvider>,
    );
    await waitFor(() => expect(store.getState().years.context).toEqual({ yearId: chosen.id, taskId: first.id }));
    await Api.fetchMessageInfo('unknown-help').catch(() => undefined);
    expect(seen.at(-1)).toBe(`/v2/years/${chosen.id}/tasks/${encodeURIComponent(first.id)}/help/unknown-help`);

    view.rerender(
      <NavigationProvider value={navigation('/jahr/[yearId]', { yearId: param })}>
        <TaskContextFollower />
      </NavigationProvider>,
    );
    await waitFor(() => expect(store.getState().years.context).toEqual({ yearId: chosen.id }));
    await Api.fetchMessageInfo('unknown-help').catch(() => undefined);
    expect(seen.at(-1)).toBe('/help/unknown-help');
  });
});
