// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { getStorage, setLocale, setStore, StorageKeys } from '@quorvanta/util';
import { initialUser } from '@quorvanta/api';
import { fakeBackEnd, installClient, json } from '@quorvanta/api/testing/fakeBackEnd';
import { createRootStore } from '@quorvanta/feature/store';
import { fetchUserSucceeded } from '@quorvanta/feature/profile';
import { fetchYearsSucceeded, type Year } from '@quorvanta/feature/years';
import { NavigationProvider, type Navigation } from '@quorvanta/web-hooks';
import { Notifications } from './NotificationCenter';
import { NotificationsProvider } from './NotificationsProvider';
import { DAY_MS } from './rules';

let store: ReturnType<typeof createRootStore>;
beforeEach(async () => {
  await setLocale('de');
  await installClient({ tokens: { accessToken: 'a', refreshToken: 'r', userId: 'u1' } });
  store = createRootStore();
  setStore(store);
  await getStorage().removeItem(StorageKeys.passwordlessTrigger);
});
afterEach(cleanup);

const signIn = (fields: { state: string; passwordSet: boolean }) =>
  store.dispatch(fetchUserSucceeded({ user: { ...initialUser, id: 'u1', email: 'ada_b@example.de', ...fields } }));

let navigation: Navigation;
const mount = () => {
  navigation = { pathname: '/', search: '', pattern: '/', params: {}, push: vi.fn(), replace: vi.fn() };
  return render(
    <NavigationProvider value={navigation}>
      <NotificationsProvider>
        <Notifications />
      </NotificationsProvider>
    </NavigationProvider>,
  );
};

const year = (id: string, fields: Partial<Year>): Year => ({
  id,
  year: 2024,
  title: id,
  status: 'sent',
  scope: 'production',
  refund: 0,
  tasks: [],
  ...fields,
});

describe('notifications', () => {
  it('puts an open payment before the account notices and opens its year from it', async () => {
    signIn({ state: 'pending', passwordSet: false });
    store.dispatch(
      fetchYearsSucceeded({
        years: [
          year('a', { year: 2025, paymentStatus: 'done' }),
          year('b', { paymentStatus: 'pay_later_ready', submission: { id: 's', date: '', refund: 0 } }),
        ],
      }),
    );
    mount();
    const payment = await screen.findByRole('button', { name: /Offene Zahlung/ });
    expect(screen.getByText(/Steuererklärung 2024/)).toBeTruthy();
    screen.getByRole('button', { name: 'Alle 2 anzeigen' });
    fireEvent.click(payment);
    await waitFor(() => expect(navigation.push).toHaveBeenCalledWith('/jahr/2024'));
  });

  it('shows the first one, opens all in the centre, and a dismissed passwordless box stays away', async () => {
    signIn({ state: 'pending', passwordSet: true });
    mount();
    await screen.findByRole('button', { name: 'Alle 2 anzeigen' });
    expect(screen.getByText('E-Mail-Adresse bestätigen')).toBeTruthy();
    expect(screen.queryByText('Ohne Passwort anmelden')).toBeNull();
    // The address is shown as typed, not read as Markdown.
    expect((await screen.findAllByText(/ada_b@example\.de/)).length).toBeGreaterThan(0);

    fireEvent.click(screen.getByRole('button', { name: 'Alle 2 anzeigen' }));
    const center = screen.getByRole('dialog', { name: 'Benachrichtigungen' });
    expect(center.querySelectorAll('li')).toHaveLength(2);

    fireEvent.click(
      screen.getAllByRole('button', { name: 'Schließen' }).find((b) => center.contains(b) && b.closest('li'))!,
    );
    await waitFor(() => expect(center.querySelectorAll('li')).toHaveLength(1));
    expect(Number(await getStorage().getItem(StorageKeys.passwordlessTrigger))).toBeGreaterThan(Date.now() - 5000);
    expect(screen.queryByRole('button', { name: /anzeigen/ })).toBeNull();
  });

  it('shows a passwordless box again once its dismissal is older than 30 days, and removes the old entry', async () => {
    await getStorage().setItem(StorageKeys.passwordlessTrigger, String(Date.now() - 31 * DAY_MS));
    signIn({ state: 'active', passwordSet: true });
    mount();
    await screen.findByText('Ohne Passwort anmelden');
    expect(await getStorage().getItem(StorageKeys.passwordlessTrigger)).toBeNull();
  });

  it.each([
    [200, 'Wir haben dir eine E-Mail an'],
    [500, 'Bitte bestätige deinen Account'],
  ])('resending the activation link answered %s shows "%s"', async (status, text) => {
    const requests = fakeBackEnd(() => json(status, {}));
    signIn({ state: 'pending', passwordSet: false });
    mount();
    fireEvent.click(await screen.findByRole('button', { name: 'Link erneut senden' }));
    await act(async () => await new Promise((resolve) => setTimeout(resolve, 1100)));
    await screen.findByText(
      (_, element) => element?.classList.contains('qv-markdown') === true && element.textContent!.startsWith(text),
    );
    expect(requests.map((r) => `${r.method} ${r.path.split('?')[0]}`)).toContain('PUT users/u1/activate');
  });
});
