// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, render } from '@testing-library/react';
import { events, setLocale, setStore } from '@quorvanta/util';
import { initialUser } from '@quorvanta/api';
import { createRootStore } from '@quorvanta/feature/store';
import { ProfileTypes, fetchUserSucceeded } from '@quorvanta/feature/profile';
import { setAppReady } from '@quorvanta/feature/ui';
import { fetchYearsSucceeded } from '@quorvanta/feature/years';
import { year } from '@quorvanta/feature/years/testing/fixtures';
import { catalogueAction, getDeepLinkAction, setDeepLinkAction } from '@quorvanta/feature/deeplinking';
import { NavigationProvider, type Navigation } from '@quorvanta/web-hooks';
import { resetShellLinksForTest, setShellConnector, startShellLinks } from '@quorvanta/web-util/desktop';
import { createFakeShell, type FakeShell } from '@quorvanta/web-util/desktop/testShell';
import { DeepLinkProvider } from './DeepLinkProvider';
import { OPEN_YEAR_DELAY_MS, runDeepLinkAction, transferredValues } from './runDeepLinkAction';
import { pathAndQuery, resetPageLinkForTest } from './useDeeplink';
import { openLinkInApp } from './linkHandler';

let store: ReturnType<typeof createRootStore>;
let shell: FakeShell;

beforeEach(async () => {
  await setLocale('de');
  store = createRootStore();
  setStore(store);
  shell = createFakeShell();
  setShellConnector(async () => shell.object);
  resetShellLinksForTest();
  // As at page load: links are received before the screens listen.
  startShellLinks();
  resetPageLinkForTest();
});
afterEach(() => {
  vi.useRealTimers();
  setShellConnector(undefined);
});

const startUpFinished = () => {
  store.dispatch(setAppReady(true));
  store.dispatch({ type: ProfileTypes.INIT_USER_FINISHED });
};
const signIn = () => store.dispatch(fetchUserSucceeded({ user: { ...initialUser, id: 'u1', state: 'active' } }));

interface MountOptions {
  desktop?: boolean;
  production?: boolean;
  pathname?: string;
  search?: string;
  /** Undefined: no route matches the address. */
  pattern?: string;
}

function mount(options: MountOptions = {}) {
  const { desktop = true, production = false, pathname = '/willkommen', search = '' } = options;
  const pattern = 'pattern' in options ? options.pattern : '/willkommen';
  const replace = vi.fn();
  const navigation: Navigation = { pathname, search, pattern, params: {}, push: vi.fn(), replace };
  const view = render(
    <NavigationProvider value={navigation}>
      <DeepLinkProvider desktop={desktop} production={production}>
        <p>page</p>
      </DeepLinkProvider>
    </NavigationProvider>,
  );
  return { replace, view };
}

const flush = () => act(async () => await new Promise((resolve) => setTimeout(resolve, 0)));

describe('links from the desktop shell', () => {
  it('a taxYear link waits for the sign-in and the years, then opens the year', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout'], shouldAdvanceTime: true });
    startUpFinished();
    const { replace } = mount();
    await flush();
    await act(async () => shell.emit('scheme-request-received', 'com.quorvanta.mac://steuerjahr-2024'));
    expect(getDeepLinkAction()?.action).toBe('taxYear');

    await act(async () => signIn());
    expect(getDeepLinkAction()?.action).toBe('taxYear');
    await act(async () => store.dispatch(fetchYearsSucceeded({ years: [year('y1', { year: 2024 })] })));
    expect(getDeepLinkAction()).toBeUndefined();

    await act(async () => vi.advanceTimersByTime(OPEN_YEAR_DELAY_MS));
    expect(replace).toHaveBeenCalledWith('/jahr/2024');
  });

  it('runs a link without dependencies at once and ignores payloads that are not text', async () => {
    startUpFinished();
    const { replace } = mount();
    await flush();
    await act(async () => shell.emit('scheme-request-received', { link: 'x' }));
    await act(async () => shell.emit('scheme-request-received', 'com.quorvanta.mac://debug/on'));
    await flush();
    expect(store.getState().ui.debug).toBe(true);
    expect(replace).toHaveBeenCalledWith('/');
  });

  it('takes links that arrived before start-up finished', async () => {
    const { replace } = mount();
    await flush();
    await act(async () => shell.emit('scheme-request-received', 'com.quorvanta.mac://account/confirm?name=Ada'));
    expect(replace).not.toHaveBeenCalled();
    await act(async () => startUpFinished());
    await flush();
    expect(replace).toHaveBeenCalledWith('/account/confirm?name=Ada');
  });
});

describe('the page address in the browser', () => {
  it.each([
    ['/i/ABC', '', 'invite'],
    ['/', '?unresolvedLink=https%3A%2F%2Fapp.quorvanta.de%2Fsteuerjahr-2023', 'taxYear'],
  ])('%s%s becomes the pending action %s', async (pathname, search, action) => {
    startUpFinished();
    mount({ desktop: false, pathname, search });
    await flush();
    expect(getDeepLinkAction()?.action).toBe(action);
  });

  it.each(['/404', undefined])('leaves the not-found page (%s) for home while an action waits', async (pattern) => {
    startUpFinished();
    const { replace } = mount({ desktop: false, pathname: '/i/ABC', pattern });
    await flush();
    await flush();
    expect(replace).toHaveBeenCalledWith('/');
  });
});

describe('effects', () => {
  const context = () => ({ replace: vi.fn(), production: false });

  it.each<[string, Record<string, string>, string]>([
    ['loginConfirmed', { code: 'c1', email: 'a@b.de' }, '/login/confirm/de?code=c1&email=a%40b.de'],
    ['accountDeleteConfirmed', { code: 'c1' }, '/account/delete/confirm/de?code=c1'],
    ['oldEmailConfirmed', { code: 'c1' }, '/email/change/confirm/de?code=c1'],
    ['emailChangeConfirmed', { code: 'c1' }, '/email/confirm/de?code=c1'],
    ['passwordSetConfirmed', { code: 'c1', set: 'true' }, '/password/confirm/de?code=c1&set=true'],
    ['changePassword', {}, '/profil/passwort'],
  ])('%s goes to its page', async (name, payload, route) => {
    const ctx = context();
    await runDeepLinkAction(catalogueAction(name as never, payload), ctx);
    expect(ctx.replace).toHaveBeenCalledWith(route);
  });

  it('a sign-in link while signed in goes home with a notice', async () => {
    signIn();
    const toasts = vi.fn();
    const off = events.on('toast.open', toasts);
    const ctx = context();
    await runDeepLinkAction(catalogueAction('loginConfirmed', { code: 'c', email: 'e' }), ctx);
    off();
    expect(ctx.replace).toHaveBeenCalledWith('/');
    expect(toasts).toHaveBeenCalledWith(expect.objectContaining({ title: 'Bereits angemeldet' }));
  });

  it('a production build stays on its back end', async () => {
    const before = store.getState().ui.apiUrl;
    const ctx = { replace: vi.fn(), production: true };
    await runDeepLinkAction(catalogueAction('changeEnvironment', { name: 'staging' }), ctx);
    expect(store.getState().ui.apiUrl).toBe(before);
    await runDeepLinkAction(catalogueAction('changeEnvironment', { name: 'staging' }), context());
    expect(store.getState().ui.apiUrl).not.toBe(before);
  });

  it.each([
    [
      'opens a delivered year on its page even with a task (its dashboard is not built yet)',
      { submission: { date: '2025-01-01' } },
      '/jahr/2024',
    ],
    ['opens the task of a year in progress', {}, '/jahr/2024/abschnitt/t7'],
    ['opens a legacy year in its chat', { legacy: true }, '/steuerjahr/2024'],
  ])('task link: %s', async (_, fields, route) => {
    vi.useFakeTimers({ toFake: ['setTimeout'] });
    store.dispatch(fetchYearsSucceeded({ years: [year('y1', { year: 2024, ...fields } as never)] }));
    const ctx = context();
    const run = runDeepLinkAction(catalogueAction('task', { year: '2024', task: 't7' }), ctx);
    await vi.advanceTimersByTimeAsync(OPEN_YEAR_DELAY_MS);
    await run;
    expect(ctx.replace).toHaveBeenCalledWith(route);
  });

  it('a feature link sets only known flags', async () => {
    await runDeepLinkAction(catalogueAction('activateFeature', { feature: 'aiCompanion' }), context());
    await runDeepLinkAction(catalogueAction('activateFeature', { feature: 'unknown' }), context());
    expect(store.getState().debug.featureFlags).toMatchObject({ aiCompanion: true, debugPills: false });
  });
});

it('transfers values by their declared type', () => {
  expect(transferredValues({ amount: '12,5', _amount: 'number', name: 'Ada', _name: 'string', other: 'x' })).toEqual({
    amount: 12.5,
    name: 'Ada',
    other: 'x',
  });
});

it.each([
  ['https://app.quorvanta.de/i/ABC?x=1', '/i/ABC?x=1'],
  ['https://app.quorvanta.de', ''],
  ['com.quorvanta://i/ABC', '/i/ABC'],
  ['/i/ABC', '/i/ABC'],
])('pathAndQuery(%s) = %s', (link, path) => expect(pathAndQuery(link)).toBe(path));

it('a newer link replaces a pending one', () => {
  setDeepLinkAction(catalogueAction('invite', { code: 'A' }));
  setDeepLinkAction(catalogueAction('coupon', { code: 'B' }));
  expect(getDeepLinkAction()?.action).toBe('coupon');
});

describe('links clicked in texts', () => {
  it.each([
    ['https://app.quorvanta.de/steuerjahr-2024', 'taxYear'],
    ['/support', 'support'],
    ['com.quorvanta://i/ABC', 'invite'],
  ])('%s becomes the pending action %s', (href, action) => {
    openLinkInApp(href);
    expect(getDeepLinkAction()?.action).toBe(action);
  });

  it.each(['javascript:alert(1)', 'https://elsewhere.test/i/ABC'])('%s is no in-app action', (href) => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    openLinkInApp(href);
    expect(getDeepLinkAction()).toBeUndefined();
    expect(open).toHaveBeenCalledTimes(href.startsWith('https') ? 1 : 0);
    open.mockRestore();
  });
});
