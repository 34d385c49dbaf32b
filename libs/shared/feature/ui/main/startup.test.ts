// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  createWebStorage,
  getConfig,
  getLocale,
  setLoggingProvider,
  consoleLoggingProvider,
  setStorage,
  setStore,
  type DeviceType,
  type LoggingProvider,
} from '@quorvanta/util';
import { createRootStore } from '@quorvanta/feature/store';
import { CONTENT_URLS, ENV_URLS, envSwitchSignsOut, ENVIRONMENTS, EDITORS, type Env } from './environments';
import { initialize, type BuildFacts } from './initialize';
import {
  changeEnv,
  changeEnvAction,
  envSwitchNeedsSignOut,
  fetchBackendConfig,
  initEnv,
  loadFeatureFlags,
} from './actions';
import { getContentUrl, getEnv } from './selectors';
import { setStartupServices, type StartupServices } from './startupServices';
import { appInitialState } from '../state/appState';

const DEVICE: DeviceType = {
  appName: 'com.quorvanta',
  appVersion: '3.2.2',
  brand: null,
  id: 'device-1',
  model: 'Unknown',
  name: 'Chrome',
  os: 'Linux',
  osVersion: 'x',
  platform: 'web',
  version: '1',
  type: 'desktop',
};

function fixture(stored: Record<string, string> = {}, remote: StartupServices['fetchConfig'] = async () => ({})) {
  window.localStorage.clear();
  for (const [key, value] of Object.entries(stored)) window.localStorage.setItem(key, value);
  setStorage(createWebStorage(() => window.localStorage));
  const store = createRootStore();
  setStore(store);
  const calls: string[] = [];
  const fetchConfig = vi.fn(remote);
  setStartupServices({
    fetchConfig,
    initTracking: () => void calls.push('tracking'),
    buildDevice: async () => DEVICE,
    profile: {
      init: async (retry) => void calls.push(`init:${retry}`),
      retryAfterCrash: async () => true,
      refetchUser: async () => undefined,
      selectIsAuthenticated: () => false,
      loadAfterStart: async () => undefined,
    },
  });
  return { store, calls, fetchConfig, storage: window.localStorage };
}

const logged: { message?: string; error?: unknown; type?: string }[] = [];
const recordingLogger: LoggingProvider = {
  ...consoleLoggingProvider,
  logMessage: (message, options) => void logged.push({ message, type: options?.type }),
  logException: (error, options) => void logged.push({ error, type: options?.type }),
};
beforeEach(() => {
  logged.length = 0;
  setLoggingProvider(recordingLogger);
});
afterEach(() => setLoggingProvider(consoleLoggingProvider));

const desktopProd: BuildFacts = { env: 'prod', isDesktopApp: true, developerMenuEnabled: false };
const webProd: BuildFacts = { env: 'prod', isDesktopApp: false, developerMenuEnabled: false };
const withDevMenu: BuildFacts = { env: 'develop', isDesktopApp: true, developerMenuEnabled: true };

describe('initialize', () => {
  it.each([
    {
      name: 'a stored staging environment is removed in the production desktop build; the session starts against production',
      build: desktopProd,
      stored: { ENV: 'staging' },
      expected: { apiUrl: ENV_URLS.prod, debug: false, devMenuOpen: false },
      storedAfter: { ENV: null },
    },
    {
      name: 'stored debug mode and developer menu are removed in the production desktop build',
      build: desktopProd,
      stored: { ENV: 'prod', debug: '1', devmenu: '1' },
      expected: { apiUrl: ENV_URLS.prod, debug: false, devMenuOpen: false },
      storedAfter: { ENV: 'prod', debug: null, devmenu: null },
    },
    {
      name: 'the web build keeps a stored environment and debug mode',
      build: webProd,
      stored: { ENV: 'staging', debug: '1' },
      expected: { apiUrl: ENV_URLS.staging, debug: true, devMenuOpen: false },
      storedAfter: { ENV: 'staging', debug: '1' },
    },
    {
      name: 'a stored "0" keeps the developer menu closed in a build that enables it',
      build: withDevMenu,
      stored: { devmenu: '0' },
      expected: { apiUrl: ENV_URLS.develop, debug: false, devMenuOpen: false },
      storedAfter: { devmenu: '0' },
    },
    {
      name: 'no stored choice opens the developer menu in a build that enables it',
      build: withDevMenu,
      stored: {},
      expected: { apiUrl: ENV_URLS.develop, debug: false, devMenuOpen: true },
      storedAfter: { devmenu: '1' },
    },
    {
      name: 'an unknown stored environment falls back to production',
      build: webProd,
      stored: { ENV: 'moon' },
      expected: { apiUrl: ENV_URLS.prod, debug: false, devMenuOpen: false },
      storedAfter: { ENV: 'moon' },
    },
    {
      name: 'the build environment applies when none is stored',
      build: { env: 'local', isDesktopApp: false, developerMenuEnabled: false },
      stored: {},
      expected: { apiUrl: ENV_URLS.local, debug: false, devMenuOpen: false },
      storedAfter: { ENV: null },
    },
  ])('$name', async ({ build, stored, expected, storedAfter }) => {
    const { store, calls, storage } = fixture(stored as Record<string, string>);
    await store.dispatch(initialize(build));
    expect(store.getState().ui).toMatchObject(expected);
    expect(getConfig().apiUrl).toBe(expected.apiUrl);
    for (const [key, value] of Object.entries(storedAfter)) expect(storage.getItem(key)).toBe(value);
    expect(calls).toEqual(['tracking', 'init:false']);
  });

  it('builds the request configuration from storage and the fixed values', async () => {
    const { store } = fixture({ debugEditor: 'editor-7', debugVersion: '3', locale: 'en' });
    await store.dispatch(initialize(webProd));
    expect(getConfig()).toMatchObject({
      oauthClientId: 'vxwfpvqxs-gsrszsk-dumkoj',
      debug: false,
      debugEditor: 'editor-7',
      debugVersion: 3,
      paymentProviders: ['GoCardless', 'Abillify'],
    });
    expect(getLocale()).toBe('en');
  });

  it.each(['0', '-2', 'abc'])('ignores the stored content version "%s"', async (version) => {
    const { store } = fixture({ debugVersion: version });
    await store.dispatch(initialize(webProd));
    expect(getConfig().debugVersion).toBeUndefined();
  });

  it('does not wait for the remote configuration, and marks it initialised even when it fails', async () => {
    let fail: (error: Error) => void = () => undefined;
    const { store } = fixture({}, () => new Promise((_, reject) => (fail = reject)));
    await store.dispatch(initialize(webProd));
    expect(store.getState().ui.remoteConfigInitialized).toBe(false);
    fail(new Error('offline'));
    await vi.waitFor(() => expect(store.getState().ui.remoteConfigInitialized).toBe(true));
    expect(logged).toContainEqual({ message: 'Init: Error initializing Config: Error: offline', type: 'error' });
    expect(store.getState().ui.calculation).toEqual(appInitialState.calculation);
  });
});

describe('remote configuration', () => {
  it.each([
    {
      name: 'null leaves the default',
      answer: { calculation: null },
      field: 'calculation',
      expected: { disabled: false },
    },
    {
      name: 'false leaves the default',
      answer: { calculation: false },
      field: 'calculation',
      expected: { disabled: false },
    },
    {
      name: 'a value is overlaid',
      answer: { calculation: { disabled: true } },
      field: 'calculation',
      expected: { disabled: true },
    },
    {
      name: 'a partial answer starts from the defaults',
      answer: { companion: { enabled: true } },
      field: 'companion',
      expected: { enabled: true, enabledInChat: false, chatDelay: 10 },
    },
    {
      name: 'nested referral amounts are overlaid',
      answer: { server: { discount: { invite: { amountReferrer: 25 } } } },
      field: 'server',
      expected: { discount: { invite: { enabled: true, amountReferrer: 25, amountInvitee: 10 } } },
    },
    {
      name: 'an unknown parameter is ignored',
      answer: { vast: { disabled: true }, somethingNew: { enabled: true } },
      field: 'vast',
      expected: appInitialState.vast,
    },
  ])('$name', async ({ answer, field, expected }) => {
    const { store, fetchConfig } = fixture({}, async () => answer);
    await store.dispatch(fetchBackendConfig());
    expect(fetchConfig).toHaveBeenCalledOnce();
    expect(store.getState().ui[field as 'calculation']).toEqual(expected);
    expect(store.getState().ui).not.toHaveProperty('somethingNew');
  });

  it.each([
    { name: 'a plain text is German', homeText: 'Hallo **du**', expected: { de: 'Hallo **du**' } },
    { name: 'texts by language are kept', homeText: { de: 'Hallo', en: 'Hi' }, expected: { de: 'Hallo', en: 'Hi' } },
    { name: 'what is not a text is dropped', homeText: { de: 'Hallo', en: 3 }, expected: { de: 'Hallo' } },
    { name: 'no text leaves none', homeText: 42, expected: undefined },
  ])('home text: $name', async ({ homeText, expected }) => {
    const { store } = fixture({}, async () => ({ options: { homeText } }));
    await store.dispatch(fetchBackendConfig());
    expect(store.getState().ui.optionsConfig.homeText).toEqual(expected);
  });

  it('logs a parameter without a change action and applies the others', async () => {
    const { store } = fixture({}, async () => ({ shareButton: { on: true }, calculation: { disabled: true } }));
    await store.dispatch(fetchBackendConfig(['shareButton', 'calculation']));
    expect(String((logged[0].error as Error).message)).toBe(
      'Implementation Error in firebase module: UiTypes.CHANGE_SHAREBUTTON not available',
    );
    expect(store.getState().ui.calculation.disabled).toBe(true);
  });
});

describe('environments', () => {
  it('lists every environment with its address and name', () => {
    expect(ENVIRONMENTS).toContainEqual({ label: 'http://127.0.0.1:8080 (local)', value: 'local' });
    expect(ENVIRONMENTS).toHaveLength(8);
    expect(EDITORS[0]).toEqual({ label: '-', value: '' });
  });

  it('answers "custom" for an address of no environment', async () => {
    const { store } = fixture();
    store.dispatch({ type: 'QV/CHANGE_ENV', payload: { apiUrl: 'http://10.0.0.5:9000/' } });
    expect(getEnv(store.getState())).toBe('custom');
  });

  it.each([
    { apiUrl: ENV_URLS.local, contentUrl: 'http://127.0.0.1:8080/content' },
    { apiUrl: ENV_URLS.staging, contentUrl: CONTENT_URLS.staging },
    { apiUrl: 'http://10.0.0.5:9000/', contentUrl: 'http://10.0.0.5:9000/content' },
  ])('takes the help documents from the back end chosen by $apiUrl', ({ apiUrl, contentUrl }) => {
    const { store } = fixture();
    expect(getContentUrl(store.getState())).toBe(CONTENT_URLS.prod);
    store.dispatch(changeEnvAction({ apiUrl }));
    expect(getContentUrl(store.getState())).toBe(contentUrl);
  });

  it.each<[Env | 'custom', Env, boolean]>([
    ['test', 'staging', false],
    ['develop', 'test4', false],
    ['staging', 'prod', true],
    ['prod', 'staging', true],
    ['local', 'test', true],
    ['custom', 'develop', true],
  ])('switching from %s to %s signs out: %s', (from, to, signsOut) => {
    expect(envSwitchSignsOut(from, to)).toBe(signsOut);
  });

  it('asks for a sign-out only for a switch that names an environment', () => {
    const { store } = fixture();
    store.dispatch(changeEnvAction({ apiUrl: ENV_URLS.test }));
    const state = store.getState();
    expect(envSwitchNeedsSignOut(changeEnvAction({ apiUrl: ENV_URLS.staging, env: 'staging' }), state)).toBe(false);
    expect(envSwitchNeedsSignOut(changeEnvAction({ apiUrl: ENV_URLS.prod, env: 'prod' }), state)).toBe(true);
    expect(envSwitchNeedsSignOut(changeEnvAction({ apiUrl: ENV_URLS.prod }), state)).toBe(false);
    expect(envSwitchNeedsSignOut({ type: 'QV/TRIGGER_DEBUG', payload: { value: true } }, state)).toBe(false);
  });

  it('stores a named switch; an unknown name goes to staging in debug mode and to prod otherwise', async () => {
    const { store, storage } = fixture();
    await store.dispatch(changeEnv('test2'));
    expect(store.getState().ui.apiUrl).toBe(ENV_URLS.test2);
    expect(storage.getItem('ENV')).toBe('test2');
    await store.dispatch(changeEnv('nowhere'));
    expect(storage.getItem('ENV')).toBe('prod');
    store.dispatch({ type: 'QV/TRIGGER_DEBUG', payload: { value: true } });
    await store.dispatch(changeEnv('nowhere'));
    expect(store.getState().ui.apiUrl).toBe(ENV_URLS.staging);
  });

  it('switches at start-up without storing anything; with no environment only debug mode switches to staging', async () => {
    const { store, storage } = fixture();
    await store.dispatch(initEnv(null));
    expect(store.getState().ui.apiUrl).toBe(ENV_URLS.prod);
    await store.dispatch(initEnv('test3'));
    expect(store.getState().ui.apiUrl).toBe(ENV_URLS.test3);
    store.dispatch({ type: 'QV/TRIGGER_DEBUG', payload: { value: true } });
    await store.dispatch(initEnv(null));
    expect(store.getState().ui.apiUrl).toBe(ENV_URLS.staging);
    expect(storage.getItem('ENV')).toBeNull();
  });
});

describe('ui reducers', () => {
  it.each([
    { payload: { disabled: true }, expected: { enabled: false, immediateEnabled: false, remindTimeoutDays: 14 } },
    {
      payload: { immediateDisabled: false, remindTimeoutDays: 3 },
      expected: { enabled: true, immediateEnabled: true, remindTimeoutDays: 3 },
    },
    { payload: { remindTimeoutDays: 0 }, expected: appInitialState.vast },
    { payload: { remindTimeoutDays: '7' }, expected: appInitialState.vast },
  ])('pre-filled data switches from $payload', ({ payload, expected }) => {
    const { store } = fixture();
    store.dispatch({ type: 'QV/CHANGE_VAST', payload });
    expect(store.getState().ui.vast).toEqual(expected);
  });

  it('keeps remote texts by language; a plain string is the German text', () => {
    const { store } = fixture();
    store.dispatch({ type: 'QV/CHANGE_ONBOARDING', payload: 'Willkommen' });
    store.dispatch({ type: 'QV/CHANGE_PROMOS', payload: ['Rabatt', { de: 'Neu', en: 'New' }] });
    expect(store.getState().ui.onboarding).toEqual({ de: 'Willkommen' });
    expect(store.getState().ui.promos).toEqual([{ de: 'Rabatt' }, { de: 'Neu', en: 'New' }]);
  });

  it('stamps the app state change and copies window sizes key by key', () => {
    const { store } = fixture();
    store.dispatch({ type: 'QV/APPSTATE', payload: { appState: 'background', now: 1234 } });
    store.dispatch({ type: 'QV/RESIZE', payload: { width: 800 } });
    expect(store.getState().ui).toMatchObject({
      appState: 'background',
      appStateSince: 1234,
      dimensions: { width: 800, height: 0 },
    });
  });

  it('starts the payslip scan settings from their defaults again on every change', () => {
    const { store } = fixture();
    store.dispatch({
      type: 'QV/CHANGE_PAYSLIPSCAN',
      payload: { payslipScanDisabled: true, inhouseScanner: { quality: 50 } },
    });
    store.dispatch({ type: 'QV/CHANGE_PAYSLIPSCAN', payload: { inhouseScanner: { maxEdgeWidth: 1000 } } });
    expect(store.getState().ui.payslipScan).toEqual({
      payslipScanDisabled: false,
      inhouseScanner: { quality: 70, maxEdgeWidth: 1000 },
    });
  });
});

describe('feature flags', () => {
  it.each([
    {
      stored: '{"aiCompanion":true,"bogus":true,"debugPills":"yes"}',
      expected: { aiCompanion: true, debugPills: false },
    },
    { stored: 'not json', expected: { aiCompanion: false } },
  ])('loads $stored and marks the app ready', async ({ stored, expected }) => {
    const { store } = fixture({ featureFlags: stored });
    await store.dispatch(loadFeatureFlags());
    expect(store.getState().debug.featureFlags).toMatchObject(expected);
    expect(store.getState().debug.featureFlags).not.toHaveProperty('bogus');
    expect(store.getState().ui.appReady).toBe(true);
  });
});
