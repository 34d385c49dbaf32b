// Keeps the OAuth token pair: in persistent storage, or (web build, without "stay logged in")
// only for the browser session.
import type { Credentials, PasswordProviderType, PasswordType } from '../injections/password';
import type { StorageType } from './storageType';
import { StorageKeys } from './keys';

export interface PasswordStorages {
  /** Survives restarts (localStorage). */
  persistent: StorageType;
  /** Ends with the browser session (sessionStorage). */
  session: StorageType;
  /** The desktop build always keeps the tokens across runs. */
  desktop: boolean;
}

export function createPasswordProvider({ persistent, session, desktop }: PasswordStorages): PasswordProviderType {
  async function keepAcrossRuns(): Promise<boolean> {
    if (desktop) return true;
    // The sign-in screen keeps the choice for this session; an older one may sit in persistent storage.
    const choice =
      (await session.getItem(StorageKeys.stayLoggedIn)) ?? (await persistent.getItem(StorageKeys.stayLoggedIn));
    return choice === '1';
  }

  return {
    async setPassword({ username, password, type }: Credentials) {
      const record = JSON.stringify({ username, password });
      const [target, other] = (await keepAcrossRuns()) ? [persistent, session] : [session, persistent];
      await target.setItem(type, record);
      await other.removeItem(type);
    },
    async getPassword(type: PasswordType) {
      const stored = (await session.getItem(type)) ?? (await persistent.getItem(type));
      if (stored === null) return false;
      const { username, password } = JSON.parse(stored) as { username: string; password: string };
      return { username, password, type };
    },
    async resetPassword(type: PasswordType) {
      await persistent.removeItem(type);
      await session.removeItem(type);
      await session.removeItem(StorageKeys.stayLoggedIn);
      return true;
    },
  };
}
