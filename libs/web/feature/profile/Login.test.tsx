// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import {
  consoleLoggingProvider,
  createWebStorage,
  events,
  getLocale,
  getTranslation,
  setLanguageProvider,
  setLocale,
  setLoggingProvider,
  setStorage,
  setStore,
  type HttpResponse,
} from '@quorvanta/util';
import { fakeBackEnd, installClient, json, type RecordedRequest } from '@quorvanta/api/testing/fakeBackEnd';
import { createRootStore } from '@quorvanta/feature/store';
import { deeplinkingActions, type DeepLinkActionName } from '@quorvanta/feature/deeplinking';
import { NavigationProvider, type Navigation } from '@quorvanta/web-hooks';
import { EMAIL_SENT_TOAST_DELAY_MS, Login } from './Login';

type Answer = (request: RecordedRequest) => HttpResponse;

const toasts: string[] = [];
const routes: string[] = [];
let requests: RecordedRequest[] = [];
const cleanups: (() => void)[] = [];

async function renderLogin(
  answers: Record<string, Answer>,
  pendingLink?: [DeepLinkActionName, Record<string, string>],
) {
  setStorage(createWebStorage(() => window.localStorage));
  const store = createRootStore();
  if (pendingLink) store.dispatch(deeplinkingActions.executeAction(...pendingLink));
  setStore(store);
  await setLocale('de');
  await installClient();
  setLanguageProvider({ getTranslations: () => getTranslation().botLibrary, getLanguage: getLocale });
  requests = fakeBackEnd((request) => answers[request.path.split('?')[0]]?.(request) ?? json(500, {}));
  const navigation: Navigation = {
    pathname: '/anmelden',
    search: '',
    pattern: '/anmelden',
    params: {},
    push: (path) => void routes.push(path),
    replace: (path) => void routes.push(path),
  };
  render(
    <NavigationProvider value={navigation}>
      <Login />
    </NavigationProvider>,
  );
}

const loginRequests = () => requests.filter((request) => request.path.startsWith('login'));

async function submitEmail(address = 'ada@example.test') {
  fireEvent.change(screen.getByLabelText('E-Mail-Adresse'), { target: { value: address } });
  await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Weiter' })));
}

beforeEach(() => {
  toasts.length = 0;
  routes.length = 0;
  setLoggingProvider({ ...consoleLoggingProvider, logException: () => undefined, addBreadcrumb: () => undefined });
  cleanups.push(events.on('toast.open', (toast) => void toasts.push((toast as { title: string }).title)));
});
afterEach(() => {
  cleanup();
  cleanups.splice(0).forEach((undo) => undo());
  setLoggingProvider(consoleLoggingProvider);
});

describe('sign-in screen', () => {
  it('refuses an invalid address without asking the back end', async () => {
    await renderLogin({});
    await submitEmail('keine-adresse');
    expect(screen.getByRole('alert').textContent).toBe('Keine valide E-Mail-Adresse');
    expect(requests).toEqual([]);
  });

  it.each([
    ['"none"', () => json(200, { login: 'none' }), 'Zu ada@example.test gibt es noch kein Konto'],
    ['an unknown answer', () => json(200, { login: 'sso' }), 'Probleme beim Login'],
    ['a failure', () => json(500, { message: 'kaputt' }), 'Probleme beim Login'],
  ])('answers %s with its notice and stays at the address', async (_name, answer, notice) => {
    await renderLogin({ login: answer });
    await submitEmail();
    expect(await screen.findByText(notice, { exact: false })).toBeTruthy();
    expect(screen.queryByLabelText('Passwort')).toBeNull();
    expect(screen.queryByLabelText('Anmeldecode')).toBeNull();
  });

  it('asks for the password, and a refused one shows "Anmeldung fehlgeschlagen"', async () => {
    await renderLogin({ login: () => json(200, { login: 'password' }), token: () => json(401, {}) });
    await submitEmail();
    const password = await screen.findByLabelText('Passwort');
    expect(document.activeElement).toBe(password);
    fireEvent.change(password, { target: { value: 'falsch' } });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Anmelden' })));
    expect((await screen.findByRole('alert')).textContent).toBe('Anmeldung fehlgeschlagen');
    expect(routes).toEqual([]);
  });

  it('asks for the mailed code, announces the mail a second later and offers a new code after a refusal', async () => {
    await renderLogin({ login: () => json(200, { login: 'passwordless' }), token: () => json(401, {}) });
    await submitEmail();
    const code = await screen.findByLabelText('Anmeldecode');
    expect(toasts).toEqual([]);
    expect(screen.getByText(/Wir haben dir einen Anmeldecode/)).toBeTruthy();
    await new Promise((resolve) => setTimeout(resolve, EMAIL_SENT_TOAST_DELAY_MS + 50));
    expect(toasts).toEqual(['Bestätigungslink versendet']);

    // The mailed code is eight letters; the field groups what is typed and sends the grouped form.
    fireEvent.change(code, { target: { value: 'ABCD efgh' } });
    expect((code as HTMLInputElement).value).toBe('abcd-efgh');
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Anmelden' })));
    const tokenRequest = requests.find((request) => request.path.startsWith('token'));
    expect(new URLSearchParams(String(tokenRequest?.body)).get('password')).toBe('abcd-efgh');
    const resend = await screen.findByRole('button', { name: 'Mit neuem Anmeldecode versuchen' });
    expect(screen.getByRole('alert').textContent).toBe('Anmeldung fehlgeschlagen. Mit neuem Anmeldecode versuchen');

    await act(async () => fireEvent.click(resend));
    await vi.waitFor(() => expect(toasts).toEqual(['Bestätigungslink versendet', 'Bestätigungslink versendet']));
    expect(loginRequests()).toHaveLength(2);
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('the edit button goes back to the address and clears the notice', async () => {
    await renderLogin({ login: () => json(200, { login: 'password' }), token: () => json(401, {}) });
    await submitEmail();
    fireEvent.change(await screen.findByLabelText('Passwort'), { target: { value: 'falsch' } });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Anmelden' })));
    await screen.findByRole('alert');
    fireEvent.click(screen.getByRole('button', { name: 'E-Mail-Adresse ändern' }));
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.queryByLabelText('Passwort')).toBeNull();
    expect((screen.getByLabelText('E-Mail-Adresse') as HTMLInputElement).readOnly).toBe(false);
  });

  it.each<[string, [DeepLinkActionName, Record<string, string>], string]>([
    [
      'an invitation with its sender',
      ['invite', { code: 'A', name: 'Ada' }],
      'Nach der Registrierung oder Anmeldung wird deine Einladung von Ada aktiviert 🎁',
    ],
    [
      'an invitation without a name',
      ['invite', { code: 'A' }],
      'Nach der Registrierung oder Anmeldung wird deine Einladung aktiviert 🎁',
    ],
    ['a coupon', ['coupon', { code: 'C' }], 'Nach der Registrierung oder Anmeldung wird dein Gutschein aktiviert 🏷️'],
    ['another action', ['support', {}], 'Nach der Registrierung oder Anmeldung wird die Aktion ausgeführt'],
  ])('a waiting link (%s) says what happens after the sign-in', async (_name, link, hint) => {
    await renderLogin({}, link);
    expect(screen.getByText(hint)).toBeTruthy();
  });
});
