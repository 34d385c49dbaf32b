// Keeps the application's windows consistent: a sign-in or sign-out in one window reloads the others.
import type { LoginEvent } from '../events/coreEvents';
import { getPasswordProvider, type PasswordProviderType } from '../injections/password';
import { getFunctionsProvider } from '../injections/functions';

export const BROADCAST_CHANNEL_NAME = 'quorvanta';
const PING_TIMEOUT_MS = 500;

export type BroadcastMessage = { type: 'login'; data: LoginEvent } | { type: 'logout' } | { type: 'ping' };

/** The part of the platform's BroadcastChannel used here. */
export interface ChannelLike {
  postMessage(message: unknown): void;
  addEventListener(type: 'message', listener: (event: MessageEvent) => void): void;
  removeEventListener(type: 'message', listener: (event: MessageEvent) => void): void;
  close(): void;
}

export interface BroadcastContext {
  /** Null where the platform has no broadcast channels: every operation then does nothing. */
  openChannel: () => ChannelLike | null;
  passwordProvider: () => PasswordProviderType;
  /** The link of a deep-link action still waiting, if any. */
  pendingDeepLink: () => string | null | undefined;
  /** Reloads the window, at `address` when given. */
  reload: (address?: string) => void;
  /** The window's current address. */
  currentAddress: () => string;
}

export interface Broadcast {
  initBroadcastChannel(): void;
  broadcastLogin(event: LoginEvent): void;
  broadcastLogout(): void;
  isTheOnlyTab(): Promise<boolean | undefined>;
  close(): void;
}

function isLoginEvent(data: unknown): data is LoginEvent {
  const event = data as Partial<LoginEvent> | null;
  return typeof event?.username === 'string' && typeof event.password === 'string' && event.type === 'oAuth2';
}

export function createBroadcast(context: BroadcastContext): Broadcast {
  let channel: ChannelLike | null | undefined;

  const opened = (): ChannelLike | null => {
    if (channel === undefined) channel = context.openChannel();
    return channel;
  };

  async function receive(message: unknown): Promise<void> {
    const { type, data } = (message ?? {}) as { type?: unknown; data?: unknown };
    if (type === 'ping') {
      opened()?.postMessage('pong');
    } else if (type === 'logout') {
      context.reload();
    } else if (type === 'login' && isLoginEvent(data)) {
      await context.passwordProvider().setPassword(data);
      const link = context.pendingDeepLink();
      if (link) {
        const address = new URL(context.currentAddress());
        address.searchParams.set('unresolvedLink', link);
        context.reload(address.toString());
      } else {
        context.reload();
      }
    }
  }

  const post = (message: BroadcastMessage) => opened()?.postMessage(message);

  return {
    initBroadcastChannel() {
      opened()?.addEventListener('message', (event) => void receive(event.data));
    },
    broadcastLogin: (event) => post({ type: 'login', data: event }),
    broadcastLogout: () => post({ type: 'logout' }),
    async isTheOnlyTab() {
      const own = opened();
      if (!own) return undefined;
      return new Promise<boolean>((resolve) => {
        const answered = () => finish(false);
        const timer = setTimeout(() => finish(true), PING_TIMEOUT_MS);
        function finish(only: boolean) {
          clearTimeout(timer);
          own!.removeEventListener('message', answered);
          resolve(only);
        }
        own.addEventListener('message', answered);
        own.postMessage({ type: 'ping' } satisfies BroadcastMessage);
      });
    },
    close() {
      channel?.close();
      channel = undefined;
    },
  };
}

const windowBroadcast = createBroadcast({
  openChannel: () => (typeof BroadcastChannel === 'function' ? new BroadcastChannel(BROADCAST_CHANNEL_NAME) : null),
  passwordProvider: getPasswordProvider,
  pendingDeepLink: () => getFunctionsProvider().getDeepLink(),
  reload: (address) => (address ? window.location.replace(address) : window.location.reload()),
  currentAddress: () => window.location.href,
});

export const { initBroadcastChannel, broadcastLogin, broadcastLogout, isTheOnlyTab } = windowBroadcast;
