import { afterEach, describe, expect, it, vi } from 'vitest';
import { createBroadcast, BROADCAST_CHANNEL_NAME, type Broadcast } from './broadcast';
import { createPasswordProvider } from '../storage/passwordProvider';
import { createMemoryArea, createWebStorage } from '../storage/webStorage';

// Two application windows in one process, joined by the platform's BroadcastChannel.
function openWindow(address = 'https://app.quorvanta.test/jahr/2024') {
  const area = createMemoryArea();
  const persistent = createWebStorage(() => area);
  const sessionArea = createMemoryArea();
  const passwords = createPasswordProvider({ persistent, session: createWebStorage(() => sessionArea), desktop: true });
  const reloads: (string | undefined)[] = [];
  let deepLink: string | null = null;
  const broadcast = createBroadcast({
    openChannel: () => new BroadcastChannel(BROADCAST_CHANNEL_NAME),
    passwordProvider: () => passwords,
    pendingDeepLink: () => deepLink,
    reload: (to) => reloads.push(to),
    currentAddress: () => address,
  });
  opened.push(broadcast);
  return { broadcast, passwords, reloads, setDeepLink: (link: string) => (deepLink = link) };
}

const opened: Broadcast[] = [];
afterEach(() => {
  opened.splice(0).forEach((broadcast) => broadcast.close());
});

const LOGIN = { username: 'access-1', password: 'refresh-1', type: 'oAuth2' } as const;

describe('broadcast between windows', () => {
  it('signs the other window in with the same tokens and reloads it', async () => {
    const first = openWindow();
    const second = openWindow();
    first.broadcast.initBroadcastChannel();
    second.broadcast.initBroadcastChannel();

    first.broadcast.broadcastLogin(LOGIN);
    await vi.waitFor(() => expect(second.reloads).toEqual([undefined]));
    expect(await second.passwords.getPassword('oAuth2')).toEqual(LOGIN);
    // The sender does not hear its own message.
    expect(first.reloads).toEqual([]);
  });

  it('keeps a pending deep link across the login reload as unresolvedLink', async () => {
    const first = openWindow();
    const second = openWindow('https://app.quorvanta.test/jahr/2024?tab=1');
    second.setDeepLink('quorvanta://jahr/2024/abschnitt/7');
    second.broadcast.initBroadcastChannel();

    first.broadcast.broadcastLogin(LOGIN);
    await vi.waitFor(() => expect(second.reloads).toHaveLength(1));
    const address = new URL(second.reloads[0]!);
    expect(address.pathname).toBe('/jahr/2024');
    expect(address.searchParams.get('tab')).toBe('1');
    expect(address.searchParams.get('unresolvedLink')).toBe('quorvanta://jahr/2024/abschnitt/7');
  });

  it('reloads the other window after a sign-out', async () => {
    const first = openWindow();
    const second = openWindow();
    second.broadcast.initBroadcastChannel();
    first.broadcast.broadcastLogout();
    await vi.waitFor(() => expect(second.reloads).toEqual([undefined]));
  });

  it('ignores a login message without usable tokens', async () => {
    const first = openWindow();
    const second = openWindow();
    second.broadcast.initBroadcastChannel();
    const raw = new BroadcastChannel(BROADCAST_CHANNEL_NAME);
    raw.postMessage({ type: 'login', data: { username: 1 } });
    raw.close();
    first.broadcast.broadcastLogout();
    await vi.waitFor(() => expect(second.reloads).toEqual([undefined]));
    expect(await second.passwords.getPassword('oAuth2')).toBe(false);
  });

  it('tells whether another window answers the ping', async () => {
    const alone = openWindow();
    expect(await alone.broadcast.isTheOnlyTab()).toBe(true);
    const other = openWindow();
    other.broadcast.initBroadcastChannel();
    expect(await alone.broadcast.isTheOnlyTab()).toBe(false);
  });

  it('does nothing where the platform has no broadcast channels', async () => {
    const broadcast = createBroadcast({
      openChannel: () => null,
      passwordProvider: () => {
        throw new Error('not used');
      },
      pendingDeepLink: () => null,
      reload: () => undefined,
      currentAddress: () => '',
    });
    broadcast.initBroadcastChannel();
    broadcast.broadcastLogout();
    expect(await broadcast.isTheOnlyTab()).toBeUndefined();
  });
});
