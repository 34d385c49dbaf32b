// The desktop build keeps the OAuth token pair in the system's credential store. When that store cannot
// be reached the keeper fails: the tokens never go to web storage in the clear instead.
import {
  getLoggingProvider,
  StorageKeys,
  type Credentials,
  type PasswordProviderType,
  type PasswordType,
  type StorageType,
} from '@quorvanta/util';
import { deleteOAuthRecord, loadOAuthRecord, storeOAuthRecord } from './credentials';

export class CredentialStoreError extends Error {
  constructor(action: string, cause: unknown) {
    const reason = cause instanceof Error ? cause.message : String(cause);
    super(`the system credential store is not available, cannot ${action} the sign-in tokens (${reason})`, {
      cause,
    });
    this.name = 'CredentialStoreError';
  }
}

async function inCredentialStore<T>(action: string, operation: () => Promise<T>): Promise<T> {
  try {
    return await operation();
  } catch (cause) {
    const error = new CredentialStoreError(action, cause);
    getLoggingProvider().logException(error, { type: 'error' });
    throw error;
  }
}

/**
 * `staleStorage` is where older desktop builds left the token record (localStorage); the first use
 * moves such a record into the credential store, or leaves it untouched while the store fails.
 */
export function createDesktopPasswordKeeper(staleStorage: StorageType): PasswordProviderType {
  let migration: Promise<void> | undefined;

  async function moveStaleRecord(): Promise<void> {
    const stale = await staleStorage.getItem(StorageKeys.oAuth2);
    if (stale === null) return;
    await inCredentialStore('move', () => storeOAuthRecord(stale));
    await staleStorage.removeItem(StorageKeys.oAuth2);
  }

  function migrated(): Promise<void> {
    migration ??= moveStaleRecord().catch((error: unknown) => {
      // Tried again on the next use: the store may come up later.
      migration = undefined;
      throw error;
    });
    return migration;
  }

  return {
    async setPassword({ username, password }: Credentials) {
      await migrated();
      await inCredentialStore('keep', () => storeOAuthRecord(JSON.stringify({ username, password })));
    },
    async getPassword(type: PasswordType) {
      await migrated();
      const stored = await inCredentialStore('read', loadOAuthRecord);
      if (stored === undefined) return false;
      const { username, password } = JSON.parse(stored) as { username: string; password: string };
      return { username, password, type };
    },
    async resetPassword() {
      await migrated();
      await inCredentialStore('remove', deleteOAuthRecord);
      return true;
    },
  };
}
