// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import {
  consoleLoggingProvider,
  createReducer,
  createPasswordProvider,
  createWebStorage,
  events,
  setLoggingProvider,
  setPasswordProvider,
  setStorage,
  setStore,
  type HttpResponse,
  type LoggingProvider,
} from '@quorvanta/util';
import { ForbiddenError, initialUser, type User } from '@quorvanta/api';
import { fakeBackEnd, formFields, installClient, json, type Reply } from '@quorvanta/api/testing/fakeBackEnd';
import { createRootStore } from '@quorvanta/feature/store';
import { ENV_URLS, uiActions } from '@quorvanta/feature/ui';
import { authenticationMiddleware, errorScreenMiddleware } from './middlewares';
import { createUser, fetchUser, init, login, logout, updateUser } from './actions';
import { ProfileTypes, profileReducers, userInitialState, type UserState } from '../state/userState';

const USER: User = { ...initialUser, id: 'u1', state: 'active', email: 'ada@example.test', language: 'de' };
const TOKENS = JSON.stringify({ username: 'access-1', password: 'refresh-1' });

/** Answers the user record, an empty years list and 500 for anything else, unless `reply` answers first. */
function backEnd(reply?: (path: string, method: string) => HttpResponse | Promise<HttpResponse> | undefined): Reply {
  return (request) => {
    const path = request.path.split('?')[0];
    const answered = reply?.(path, request.method);
    if (answered) return answered;
    if (path === 'users/u1' && request.method === 'GET') return json(200, { user: USER });
    if (path === 'v2/years') return json(200, { years: [], activeYearId: '' });
    return json(500, { message: 'unexpected' });
  };
}

const cleanups: (() => void)[] = [];
afterEach(() => {
  cleanups.splice(0).forEach((cleanup) => cleanup());
  setLoggingProvider(consoleLoggingProvider);
});

const quietLogging: LoggingProvider = {
  logMessage: () => undefined,
  logException: () => undefined,
  setTag: () => undefined,
  setContext: () => undefined,
  addBreadcrumb: () => undefined,
};

async function fixture(stored: Record<string, string> = {}, reply?: Parameters<typeof backEnd>[0]) {
  window.localStorage.clear();
  window.sessionStorage.clear();
  for (const [key, value] of Object.entries(stored)) window.localStorage.setItem(key, value);
  const persistent = createWebStorage(() => window.localStorage);
  setStorage(persistent);
  setPasswordProvider(
    createPasswordProvider({ persistent, session: createWebStorage(() => window.sessionStorage), desktop: true }),
  );
  setLoggingProvider(quietLogging);
  const store = createRootStore({
    middlewares: { authentication: authenticationMiddleware, errorScreen: errorScreenMiddleware },
  });
  setStore(store);
  await installClient();
  const requests = fakeBackEnd(backEnd(reply));
  const heard: string[] = [];
  for (const name of ['missingConnection', 'fatalCrash', 'logout', 'login'] as const)
    cleanups.push(events.on(name, () => void heard.push(name)));
  const storage = () => ({ ...window.localStorage });
  return { store, requests, heard, storage };
}

const KEPT = { deviceId: 'device-1', ENV: 'local', debug: '0', devmenu: '0' };

describe('start-up restore', () => {
  it.each([
    ['a complete session', { ...KEPT, userId: 'u1', oAuth2: TOKENS }, true],
    ['a token pair without a user id', { ...KEPT, oAuth2: TOKENS, locale: 'en' }, false],
    ['a token pair and user id without a device id', { ENV: 'local', userId: 'u1', oAuth2: TOKENS }, false],
    ['nothing stored', { deviceId: 'device-1' }, false],
  ])('%s', async (_name, stored, restored) => {
    const { store, requests, storage } = await fixture(stored);
    await store.dispatch(init());
    const state = store.getState().user;
    expect(state.initFinished).toBe(true);
    if (restored) {
      expect(state).toMatchObject({ accessToken: 'access-1', refreshToken: 'refresh-1', user: USER });
      expect(requests[0].path.split('?')[0]).toBe('users/u1');
      expect(requests[0].headers).toMatchObject({ Authorization: 'Bearer access-1' });
      expect(storage()).toMatchObject({ userId: 'u1', oAuth2: TOKENS });
    } else {
      expect(requests).toEqual([]);
      expect(state.user).toEqual(initialUser);
      // Only the device id and the developer settings survive (the switches with their current values).
      const { deviceId, ENV } = stored as Record<string, string | undefined>;
      expect(storage()).toEqual({
        ...(deviceId ? { deviceId } : {}),
        ...(ENV ? { ENV } : {}),
        debug: '0',
        devmenu: '0',
      });
    }
  });

  it.each([
    ['an unreachable back end', () => Promise.reject(new TypeError('Failed to fetch')), ['missingConnection']],
    ['a server error', () => json(500, { message: 'broken' }), ['fatalCrash']],
  ])('opens the error screen for %s while a user was stored', async (_name, failure, screens) => {
    const { store, heard } = await fixture({ ...KEPT, userId: 'u1', oAuth2: TOKENS }, (path) =>
      path === 'users/u1' ? failure() : undefined,
    );
    await store.dispatch(init());
    expect([...new Set(heard)]).toEqual(screens);
    expect(store.getState().user.initFinished).toBe(true);
  });

  it('a retry after the error screen opens no second screen', async () => {
    const { store, heard } = await fixture({ ...KEPT, userId: 'u1', oAuth2: TOKENS }, (path) =>
      path === 'users/u1' ? json(500, {}) : undefined,
    );
    await store.dispatch(init());
    heard.length = 0;
    await store.dispatch(init(true));
    expect(heard).toEqual([]);
  });

  it('a stored session the back end refuses starts signed out, without revoking and without an error screen', async () => {
    const { store, requests, heard, storage } = await fixture({ ...KEPT, userId: 'u1', oAuth2: TOKENS }, (path) =>
      path === 'users/u1' || path === 'token' ? json(401, {}) : undefined,
    );
    await store.dispatch(init());
    await settled();
    expect(heard).toEqual(['logout']);
    expect(requests.some((r) => r.path.startsWith('revoke'))).toBe(false);
    expect(storage()).toEqual(KEPT);
    expect(store.getState().user).toMatchObject({ initFinished: true, accessToken: '', user: initialUser });
  });
});

/** Lets sign-outs started by the middleware finish. */
const settled = () => new Promise((resolve) => setTimeout(resolve, 20));

describe('sign-in', () => {
  it('keeps the session, announces it to other windows and loads the user', async () => {
    const { store, requests, heard, storage } = await fixture({ deviceId: 'device-1' }, (path) =>
      path === 'token' ? json(200, { access_token: 'access-2', refresh_token: 'refresh-2', user_id: 'u1' }) : undefined,
    );
    await store.dispatch(login('ada@example.test', 'geheim'));
    expect(heard).toEqual(['login']);
    expect(storage()).toMatchObject({
      userId: 'u1',
      oAuth2: JSON.stringify({ username: 'access-2', password: 'refresh-2' }),
    });
    expect(store.getState().user).toMatchObject({ accessToken: 'access-2', refreshToken: 'refresh-2', user: USER });
    expect(requests.map((r) => r.path.split('?')[0])).toEqual(['token', 'users/u1', 'v2/years']);
  });

  it('a wrong password fails the sign-in and signs nobody out', async () => {
    const stored = { ...KEPT, userId: 'anon', oAuth2: TOKENS };
    const { store, heard, storage, requests } = await fixture(stored, (path) =>
      path === 'token' ? json(401, { message: 'wrong' }) : undefined,
    );
    store.dispatch({
      type: ProfileTypes.LOGIN_SUCCEEDED,
      payload: { accessToken: 'access-1', refreshToken: 'refresh-1', deviceId: 'device-1' },
    });
    await expect(store.dispatch(login('ada@example.test', 'falsch'))).rejects.toBe(401);
    await settled();
    expect(heard).toEqual([]);
    expect(storage()).toEqual(stored);
    expect(store.getState().user.accessToken).toBe('access-1');
    expect(requests.map((r) => r.path.split('?')[0])).toEqual(['token']);
  });
});

describe('authorisation failures', () => {
  it.each([
    [ProfileTypes.FETCH_USER_FAILED, 401, true],
    [ProfileTypes.FETCH_USER_FAILED, 403, true],
    [ProfileTypes.FETCH_USER_FAILED, new ForbiddenError(), true],
    ['QV/FETCH_YEARS_FAILED', 403, true],
    [ProfileTypes.FETCH_USER_FAILED, 500, false],
    [ProfileTypes.LOGIN_FAILED, 401, false],
    [ProfileTypes.UPDATE_EMAIL_FAILED, 403, false],
    [ProfileTypes.UPDATE_PASSWORD_FAILED, 401, false],
    [ProfileTypes.DELETE_ACCOUNT_FAILED, 403, false],
  ])('%s with %s signs out: %s (never revoking)', async (type, error, signsOut) => {
    const stored = { ...KEPT, userId: 'u1', oAuth2: TOKENS };
    const { store, requests, heard, storage } = await fixture(stored);
    await store.dispatch(init());
    requests.length = 0;
    heard.length = 0;
    store.dispatch({ type, payload: { error, retry: true } });
    await settled();
    expect(heard.includes('logout')).toBe(signsOut);
    expect(storage()).toEqual(signsOut ? KEPT : stored);
    expect(store.getState().user.user.id).toBe(signsOut ? '' : 'u1');
    expect(requests.some((r) => r.path.startsWith('revoke'))).toBe(false);
  });

  it('an ordinary sign-out revokes the refresh token and keeps the start-up finished', async () => {
    const { store, requests, storage } = await fixture({ ...KEPT, userId: 'u1', oAuth2: TOKENS }, (path) =>
      path === 'revoke' ? json(200, {}) : undefined,
    );
    await store.dispatch(init());
    await store.dispatch(logout());
    const revoke = requests.find((r) => r.path.startsWith('revoke'));
    expect(formFields(revoke?.body)).toEqual({ token: 'refresh-1' });
    expect(storage()).toEqual(KEPT);
    expect(store.getState().user).toEqual({ ...userInitialState, initFinished: true });
  });

  it.each([
    ['staging', 'prod', true],
    ['test', 'staging', false],
    ['prod', 'test', true],
    ['develop', 'test4', false],
  ] as const)('switching the environment from %s to %s signs out first: %s', async (from, to, signsOut) => {
    const { store, heard } = await fixture({ ...KEPT, userId: 'u1', oAuth2: TOKENS });
    store.dispatch(uiActions.changeEnvAction({ apiUrl: ENV_URLS[from] }));
    await store.dispatch(init());
    await store.dispatch(uiActions.changeEnvAction({ apiUrl: ENV_URLS[to], env: to }));
    await settled();
    expect(heard.includes('logout')).toBe(signsOut);
    expect(store.getState().ui.apiUrl).toBe(ENV_URLS[to]);
  });
});

describe('failures reach the caller', () => {
  it('a failed anonymous registration rejects and leaves no session behind', async () => {
    const { store, storage } = await fixture({ deviceId: 'device-1' }, (path) =>
      path === 'user' ? json(503, { message: 'down' }) : undefined,
    );
    await expect(store.dispatch(createUser())).rejects.toBeDefined();
    expect(storage()).toEqual({ deviceId: 'device-1' });
    expect(store.getState().user.user.id).toBe('');
  });

  it('a failed change of the user record rejects and keeps the stored record', async () => {
    const { store } = await fixture({ ...KEPT, userId: 'u1', oAuth2: TOKENS }, (path, method) =>
      path === 'users/u1' && method === 'PATCH' ? json(400, { message: 'bad name' }) : undefined,
    );
    await store.dispatch(init());
    await expect(store.dispatch(updateUser({ forename: '' }))).rejects.toBeDefined();
    expect(store.getState().user.user).toEqual(USER);
  });
});

describe('user slice', () => {
  const reduce = createReducer(profileReducers, userInitialState);
  const act = (state: UserState, type: string, payload?: unknown) => reduce(state, { type, payload });

  it('marks a loading user only when the load is not silent', () => {
    expect(act(userInitialState, ProfileTypes.FETCH_USER_REQUESTED, { userId: 'u1', pure: false }).fetchingUser).toBe(
      true,
    );
    expect(act(userInitialState, ProfileTypes.FETCH_USER_REQUESTED, { userId: 'u1', pure: true }).fetchingUser).toBe(
      false,
    );
  });

  it('a sign-out resets everything but the finished start-up', () => {
    let state = act(userInitialState, ProfileTypes.INIT_USER_FINISHED);
    state = act(state, ProfileTypes.CREATE_USER_SUCCEEDED, { accessToken: 'a', refreshToken: 'r', user: USER });
    state = act(state, ProfileTypes.FETCH_DEVICES_SUCCEEDED, { devices: [{ id: 'd1' }, { id: 'd2' }] });
    expect(act(state, ProfileTypes.DELETE_DEVICE_SUCCEEDED, { deviceId: 'd1' }).devices).toEqual([{ id: 'd2' }]);
    expect(act(state, ProfileTypes.LOGOUT_SUCCEEDED)).toEqual({ ...userInitialState, initFinished: true });
  });

  it('announces each stored user record and the sign-out', async () => {
    const { store } = await fixture({ ...KEPT, userId: 'u1', oAuth2: TOKENS });
    const announced: unknown[] = [];
    cleanups.push(events.on('updateUser', (user) => void announced.push(user)));
    await store.dispatch(fetchUser('u1'));
    store.dispatch({ type: ProfileTypes.LOGOUT_SUCCEEDED });
    expect(announced).toEqual([USER, null]);
  });
});
