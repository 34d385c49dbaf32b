// @vitest-environment jsdom
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { createWebStorage, setLocale, setStorage, setStore } from '@quorvanta/util';
import { createRootStore } from '@quorvanta/feature/store';
import {
  closeFatalCrash,
  closeMissingConnection,
  openFatalCrash,
  openMissingConnection,
  setStartupServices,
  type ProfileStartup,
} from '@quorvanta/feature/ui';
import { StartupGate } from './StartupGate';

let finishInit: () => void = () => undefined;
let authenticated = false;
const profile = {
  init: vi.fn(() => new Promise<void>((resolve) => (finishInit = resolve))),
  retryAfterCrash: vi.fn(async () => false),
  refetchUser: vi.fn(async () => undefined),
  selectIsAuthenticated: () => authenticated,
  loadAfterStart: vi.fn(async () => undefined),
} satisfies ProfileStartup;

beforeAll(async () => {
  setStorage(createWebStorage(() => window.localStorage));
  setStore(createRootStore());
  await setLocale('de');
  setStartupServices({
    profile,
    fetchConfig: async () => ({}),
    initTracking: () => undefined,
    buildDevice: async () => ({ id: 'd' }) as never,
  });
});
afterEach(() => {
  cleanup();
  closeMissingConnection();
  closeFatalCrash();
});

const build = { env: 'local', isDesktopApp: false, developerMenuEnabled: false };
const renderGate = () =>
  render(
    <StartupGate build={build}>
      <h1>Seite</h1>
    </StartupGate>,
  );

describe('start-up gate', () => {
  it('shows the spinner until start-up has finished, then the routed page', async () => {
    renderGate();
    expect(screen.getByRole('status', { name: 'Wird geladen' })).toBeTruthy();
    await vi.waitFor(() => expect(profile.init).toHaveBeenCalledWith(false));
    expect(screen.queryByRole('heading', { name: 'Seite' })).toBeNull();
    await act(async () => finishInit());
    expect(screen.getByRole('heading', { name: 'Seite' })).toBeTruthy();
  });

  it('runs start-up once per page load', async () => {
    renderGate();
    await screen.findByRole('heading', { name: 'Seite' });
    expect(profile.init).toHaveBeenCalledOnce();
  });

  it('shows the missing-connection screen before the fatal-crash screen, and "try again" closes it only after a successful retry', async () => {
    renderGate();
    await screen.findByRole('heading', { name: 'Seite' });
    act(() => {
      openFatalCrash();
      openMissingConnection();
    });
    expect(screen.getByRole('heading', { name: 'Keine Verbindung zum Internet 🤔' })).toBeTruthy();

    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Erneut versuchen' })));
    expect(profile.retryAfterCrash).toHaveBeenCalledOnce();
    expect(screen.getByRole('heading', { name: 'Keine Verbindung zum Internet 🤔' })).toBeTruthy();

    profile.retryAfterCrash.mockResolvedValueOnce(true);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Erneut versuchen' })));
    expect(screen.getByRole('heading', { name: 'Ein Fehler ist aufgetreten! 🤔' })).toBeTruthy();

    profile.retryAfterCrash.mockRejectedValueOnce(new Error('offline'));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Erneut versuchen' })));
    expect(screen.getByRole('button', { name: 'Erneut versuchen' }).hasAttribute('disabled')).toBe(false);

    profile.retryAfterCrash.mockResolvedValueOnce(true);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Erneut versuchen' })));
    expect(screen.getByRole('heading', { name: 'Seite' })).toBeTruthy();
  });

  it('reloads the user when the page becomes visible again, only for an authenticated user', async () => {
    renderGate();
    await screen.findByRole('heading', { name: 'Seite' });
    document.dispatchEvent(new Event('visibilitychange'));
    expect(profile.refetchUser).not.toHaveBeenCalled();
    cleanup();

    authenticated = true;
    renderGate();
    await screen.findByRole('heading', { name: 'Seite' });
    // The page can show before its effects ran; they run together, the visibility listener with them.
    await waitFor(() => expect(profile.loadAfterStart).toHaveBeenCalled());
    document.dispatchEvent(new Event('visibilitychange'));
    expect(profile.refetchUser).toHaveBeenCalledOnce();
  });
});
