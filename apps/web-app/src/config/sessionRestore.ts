// Start-up's session restore until the profile feature brings its own `init` (with the user slice):
// a complete stored session is restored and the user loaded; without one the storage is reset to the
// kept keys. A failed load at start opens the missing-connection or the fatal-crash screen.
import { Api, ForbiddenError, NetworkError, type User } from '@quorvanta/api';
import { emit, getPasswordProvider, getStorage, resetStorageOnSignOut, setUser, StorageKeys } from '@quorvanta/util';
import type { ProfileStartup } from '@quorvanta/feature/ui';

let user: User | undefined;
let initFinished = false;

async function init(): Promise<void> {
  const storage = getStorage();
  let storedUserId: string | null = null;
  try {
    const stored = await storage.getItems([StorageKeys.deviceId, StorageKeys.userId]);
    storedUserId = stored.userId;
    const tokens = await getPasswordProvider().getPassword('oAuth2');
    if (tokens && tokens.username && tokens.password && stored.deviceId && stored.userId) {
      const { username: accessToken, password: refreshToken } = tokens;
      setUser({
        getAccessToken: () => ({ accessToken, tokenType: 'Bearer' }),
        refreshToken,
        user: { id: stored.userId },
      });
      user = await Api.fetchUser();
    } else {
      await resetStorageOnSignOut(storage);
    }
  } catch (error) {
    if (error === 401 || error === 403 || error instanceof ForbiddenError) {
      // The stored session is no longer valid: start signed out, as a sign-out would leave it.
      user = undefined;
      setUser(null);
      await getPasswordProvider().resetPassword('oAuth2');
      await resetStorageOnSignOut(storage);
    } else if (storedUserId && !initFinished) {
      void emit(error instanceof NetworkError ? 'missingConnection' : 'fatalCrash');
    }
  } finally {
    initFinished = true;
  }
}

const isAuthenticated = () => Boolean(user?.state) && user?.state !== 'temporary';

export const sessionRestore: ProfileStartup = {
  init,
  retryAfterCrash: async () => {
    await init();
    return Boolean(user?.state);
  },
  refetchUser: async () => {
    if (user) user = await Api.fetchUser();
  },
  selectIsAuthenticated: isAuthenticated,
  loadAfterStart: async () => undefined,
};
