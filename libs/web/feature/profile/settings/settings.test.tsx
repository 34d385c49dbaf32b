// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ReactElement } from 'react';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import {
  consoleLoggingProvider,
  createWebStorage,
  events,
  getLocale,
  getStore,
  getTranslation,
  setLanguageProvider,
  setLocale,
  setLoggingProvider,
  setStorage,
  setStore,
  setUser,
  type HttpResponse,
} from '@quorvanta/util';
import { initialUser, type User } from '@quorvanta/api';
import { fakeBackEnd, installClient, json, type RecordedRequest } from '@quorvanta/api/testing/fakeBackEnd';
import { createRootStore } from '@quorvanta/feature/store';
import { fetchUserSucceeded } from '@quorvanta/feature/profile';
import { NavigationProvider, type Navigation } from '@quorvanta/web-hooks';
import { AccountDeleteConfirm } from '../links/AccountDeleteConfirm';
import { NameSettings } from './NameSettings';
import { LOCAL_VALUE_MS, NotificationSettings } from './NotificationSettings';
import { PasswordSettings } from './PasswordSettings';

type Answer = (request: RecordedRequest) => HttpResponse;

const USER: User = { ...initialUser, id: 'u1', state: 'active', email: 'ada@example.test', passwordSet: true };

const toasts: string[] = [];
let requests: RecordedRequest[] = [];
const cleanups: (() => void)[] = [];

/** Renders `screenElement` for a signed-in USER (changed by `user`); the fake back end answers by path. */
async function renderSignedIn(
  screenElement: ReactElement,
  answers: Record<string, Answer>,
  { user = {}, search = '' }: { user?: Partial<User>; search?: string } = {},
) {
  setStorage(createWebStorage(() => window.localStorage));
  setStore(createRootStore());
  await setLocale('de');
  await installClient();
  setLanguageProvider({ getTranslations: () => getTranslation().botLibrary, getLanguage: getLocale });
  setUser({ getAccessToken: () => ({ accessToken: 'a', tokenType: 'Bearer' }), refreshToken: 'r', user: { id: 'u1' } });
  getStore().dispatch(fetchUserSucceeded({ user: { ...USER, ...user } }));
  requests = fakeBackEnd((request) => {
    const key = `${request.method} ${request.path.split('?')[0]}`;
    return answers[key]?.(request) ?? json(500, {});
  });
  const navigation: Navigation = {
    pathname: '/',
    search,
    pattern: undefined,
    params: {},
    push: () => undefined,
    replace: () => undefined,
  };
  render(<NavigationProvider value={navigation}>{screenElement}</NavigationProvider>);
}

const userAnswer = (changes: Partial<User> = {}) => json(200, { user: { ...USER, ...changes } });
const sent = (method: string, path: string) =>
  requests.filter((request) => request.method === method && request.path.split('?')[0] === path);

beforeEach(() => {
  toasts.length = 0;
  setLoggingProvider({ ...consoleLoggingProvider, logException: () => undefined, addBreadcrumb: () => undefined });
  cleanups.push(events.on('toast.open', (toast) => void toasts.push((toast as { title: string }).title)));
});
afterEach(() => {
  cleanup();
  cleanups.splice(0).forEach((undo) => undo());
  setLoggingProvider(consoleLoggingProvider);
});

describe('name', () => {
  it('keeps what was typed and says so when saving fails, with no success toast', async () => {
    await renderSignedIn(<NameSettings />, { 'PATCH users/u1': () => json(500, {}) });
    fireEvent.change(screen.getByLabelText('Vorname'), { target: { value: 'Ada' } });
    fireEvent.change(screen.getByLabelText('Nachname'), { target: { value: 'Lovelace' } });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Speichern' })));
    expect(await screen.findByText(/konnten nicht gespeichert werden/)).toBeTruthy();
    expect((screen.getByLabelText('Vorname') as HTMLInputElement).value).toBe('Ada');
    expect((screen.getByLabelText('Nachname') as HTMLInputElement).value).toBe('Lovelace');
    expect(toasts).toEqual([]);
  });
});

describe('password', () => {
  async function change(oldPassword: string, newPassword: string) {
    fireEvent.change(screen.getByLabelText('Altes Passwort'), { target: { value: oldPassword } });
    fireEvent.change(screen.getByLabelText('Neues Passwort'), { target: { value: newPassword } });
    fireEvent.change(screen.getByLabelText('Neues Passwort wiederholen'), { target: { value: newPassword } });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Passwort ändern' })));
  }

  it('sends nothing when the old and the new password are the same', async () => {
    await renderSignedIn(<PasswordSettings />, {});
    await change('geheim-123', 'geheim-123');
    expect(screen.getByText('Altes und neues Passwort müssen sich unterscheiden')).toBeTruthy();
    expect(requests).toEqual([]);
  });

  it('rechecks the repetition when the new password changes after it', async () => {
    await renderSignedIn(<PasswordSettings />, {});
    fireEvent.change(screen.getByLabelText('Neues Passwort'), { target: { value: 'erstes-1' } });
    fireEvent.change(screen.getByLabelText('Neues Passwort wiederholen'), { target: { value: 'erstes-1' } });
    fireEvent.change(screen.getByLabelText('Neues Passwort'), { target: { value: 'zweites-2' } });
    fireEvent.change(screen.getByLabelText('Altes Passwort'), { target: { value: 'altes-0' } });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Passwort ändern' })));
    expect(screen.getByText('Wiederholung stimmt nicht überein')).toBeTruthy();
    expect(requests).toEqual([]);
  });

  it('a refused old password keeps the user signed in and the fields filled', async () => {
    await renderSignedIn(<PasswordSettings />, { 'PATCH users/u1/password': () => json(401, {}) });
    await change('falsch-123', 'neues-Passwort-1');
    expect(await screen.findByText('Dein altes Passwort ist nicht korrekt')).toBeTruthy();
    expect((screen.getByLabelText('Neues Passwort') as HTMLInputElement).value).toBe('neues-Passwort-1');
    expect(getStore<{ user: { user: User } }>().getState().user.user.id).toBe('u1');
  });
});

describe('e-mail preferences', () => {
  it('two quick toggles send two updates and then show the stored value', async () => {
    await renderSignedIn(<NotificationSettings />, {
      'PATCH users/u1': () => userAnswer({ newsEmailNotifications: false }),
    });
    const news = screen.getByRole('switch', { name: /Neuigkeiten/ }) as HTMLInputElement;
    await act(async () => fireEvent.click(news));
    expect(news.checked).toBe(true);
    await act(async () => fireEvent.click(news));
    await act(async () => fireEvent.click(news));
    expect(news.checked).toBe(true);
    await vi.waitFor(() => expect(sent('PATCH', 'users/u1')).toHaveLength(3));
    const values = sent('PATCH', 'users/u1').map((request) =>
      new URLSearchParams(request.path.split('?')[1]).get('news_email_notifications'),
    );
    expect(values).toEqual(['true', 'false', 'true']);
    await act(() => new Promise((resolve) => setTimeout(resolve, LOCAL_VALUE_MS + 50)));
    expect(news.checked).toBe(false);
  });
});

describe('deletion by mailed link', () => {
  it('shows the kept-data warning after a 409 and confirms again with force', async () => {
    let answers = 0;
    await renderSignedIn(
      <AccountDeleteConfirm />,
      {
        'DELETE passwordless/delete/confirm/CODE': () =>
          answers++ === 0 ? json(409, {}) : new Response(null, { status: 204 }),
        'GET users/u1': () => json(401, {}),
      },
      { search: '?code=CODE' },
    );
    const confirm = screen.getByRole('button', { name: 'Account löschen' });
    await act(async () => fireEvent.click(confirm));
    expect(await screen.findByText(/bewahren wir auf/)).toBeTruthy();
    expect(screen.queryByText('Ein Fehler ist aufgetreten')).toBeNull();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Account löschen' })));
    expect(await screen.findByText('Account gelöscht')).toBeTruthy();
    const forced = sent('DELETE', 'passwordless/delete/confirm/CODE').map((request) =>
      new URLSearchParams(request.path.split('?')[1]).get('force'),
    );
    expect(forced).toEqual(['false', 'true']);
  });

  it.each([
    [410, 'Der Link ist abgelaufen. Bitte fordere in deinem Profil einen neuen an.'],
    [428, 'Der Link ist nicht gültig oder wurde schon benutzt.'],
    [402, 'Es gibt noch eine offene Rechnung. Bitte begleiche sie, bevor du deinen Account löschst.'],
  ])('answered %i, says why and deletes nothing', async (status, text) => {
    await renderSignedIn(
      <AccountDeleteConfirm />,
      { 'DELETE passwordless/delete/confirm/CODE': () => json(status, {}) },
      { search: '?code=CODE' },
    );
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Account löschen' })));
    expect(await screen.findByText(text)).toBeTruthy();
    expect(screen.queryByText('Account gelöscht')).toBeNull();
  });
});
