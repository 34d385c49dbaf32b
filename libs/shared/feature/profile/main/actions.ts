// Session and account operations: restore at start, sign-in, anonymous registration, sign-out and
// the small account updates the screens trigger.
import { Api, ForbiddenError, NetworkError, type LoginKind, type QueryRecord, type User } from '@quorvanta/api';
import {
  deviceReady,
  emit,
  getFunctionsProvider,
  getLoggingProvider,
  getPasswordProvider,
  getStorage,
  isLocale,
  resetStorageOnSignOut,
  setUser,
  StorageKeys,
  track,
  type Locale,
} from '@quorvanta/util';
import { yearsActions } from '@quorvanta/feature/years';
import {
  createUserSucceeded,
  fetchUserFailed,
  fetchUserRequested,
  fetchUserSucceeded,
  initUserFinished,
  loginFailed,
  loginSucceeded,
  logoutRequested,
  logoutSucceeded,
  setLoginErrorAction,
  updateLocaleAction,
  updateUserSucceeded,
  verifyUserSucceeded,
} from '../state/userState';
import type { ProfileAsyncAction, ProfileRoot } from './profileRoot';
import { getUserId } from './selectors';

type Dispatch = Parameters<ProfileAsyncAction>[0];

/** 401, 403 and a ForbiddenError mean the session is no longer accepted. */
export function isAuthorisationError(error: unknown): boolean {
  return error === 401 || error === 403 || error instanceof ForbiddenError;
}

function installTokens(accessToken: string, refreshToken: string, userId: string): void {
  setUser({ getAccessToken: () => ({ accessToken, tokenType: 'Bearer' }), refreshToken, user: { id: userId } });
}

/** Tokens through the password provider and the user id in storage, together. */
async function keepSession(accessToken: string, refreshToken: string, userId: string): Promise<void> {
  await Promise.all([
    getPasswordProvider().setPassword({ username: accessToken, password: refreshToken, type: 'oAuth2' }),
    getStorage().setItem(StorageKeys.userId, userId),
  ]);
}

/** Clears the storage but keeps the device id, the environment and the current developer switches. */
async function clearStorage(state: ProfileRoot): Promise<void> {
  const storage = getStorage();
  await resetStorageOnSignOut(storage);
  await storage.setItems({
    [StorageKeys.debug]: state.ui.debug ? '1' : '0',
    [StorageKeys.devmenu]: state.ui.devMenuOpen ? '1' : '0',
  });
}

/** Years (and what else belongs to a session) after a sign-in or restore; their failures do not matter here. */
async function loadSessionData(dispatch: Dispatch): Promise<void> {
  await dispatch(yearsActions.fetchYearsWithFlags()).catch(() => undefined);
}

const breadcrumb = (message: string, type: 'info' | 'error') =>
  getLoggingProvider().addBreadcrumb({ category: 'login', message, type });

/** Restores the session from storage; always ends with init finished. */
export const init =
  (retry = false): ProfileAsyncAction =>
  async (dispatch, getState) => {
    const storage = getStorage();
    let storedUserId: string | null = null;
    try {
      const stored = await storage.getItems([StorageKeys.deviceId, StorageKeys.userId]);
      storedUserId = stored.userId;
      const tokens = await getPasswordProvider().getPassword('oAuth2');
      if (tokens && tokens.username && tokens.password && stored.deviceId && stored.userId) {
        dispatch(
          loginSucceeded({ deviceId: stored.deviceId, accessToken: tokens.username, refreshToken: tokens.password }),
        );
        getFunctionsProvider().setTrackingUserId(stored.userId);
        await dispatch(fetchUser(stored.userId, false, retry, true));
        await loadSessionData(dispatch);
      } else {
        await clearStorage(getState());
      }
    } catch (error) {
      // A session the back end refuses has already been signed out by the authentication middleware.
      if (storedUserId && !getState().user.initFinished && !isAuthorisationError(error))
        void emit(error instanceof NetworkError ? 'missingConnection' : 'fatalCrash');
    } finally {
      dispatch(initUserFinished());
    }
  };

/** Loads the user record with the slice's tokens. */
export const fetchUser =
  (userId?: string, pure = false, retry = false, throwError = false): ProfileAsyncAction =>
  async (dispatch, getState) => {
    const id = userId ?? getUserId(getState());
    dispatch(fetchUserRequested({ userId: id, pure }));
    try {
      const { accessToken, refreshToken } = getState().user;
      installTokens(accessToken, refreshToken, id);
      const user = await Api.fetchUser();
      dispatch(fetchUserSucceeded({ user }));
      if (isLocale(user.language)) await dispatch(updateLocale(user.language, true));
    } catch (error) {
      dispatch(fetchUserFailed({ error, retry }));
      if (throwError) throw error;
    }
  };

/** Reloads the user without a loading state, when there is one. */
export const refetchUser = (): ProfileAsyncAction => async (dispatch, getState) => {
  if (getUserId(getState())) await dispatch(fetchUser(undefined, true));
};

/** How `email` signs in; mails it a one-time code when that is the way (or when `forcePasswordless`). */
export const requestLogin =
  (email: string, forcePasswordless = false): ProfileAsyncAction<LoginKind> =>
  async () =>
    Api.requestLogin(email, forcePasswordless);

/** Signs in with a password, or with the mailed one-time code when `passwordless`. */
export const login =
  (email: string, password: string, passwordless = false): ProfileAsyncAction =>
  async (dispatch) => {
    breadcrumb('user will log in', 'info');
    try {
      const signedIn = await Api.login(email, password, passwordless);
      const { accessToken } = await signedIn.getAccessToken();
      const refreshToken = signedIn.refreshToken ?? '';
      await emit('login', { username: accessToken, password: refreshToken, type: 'oAuth2' });
      await keepSession(accessToken, refreshToken, signedIn.user.id);
      const { id: deviceId } = await deviceReady();
      dispatch(loginSucceeded({ accessToken, refreshToken, deviceId }));
      await dispatch(fetchUser(signedIn.user.id, false, false, true));
      getFunctionsProvider().setTrackingUserId(signedIn.user.id);
      await loadSessionData(dispatch);
      breadcrumb('user log in success', 'info');
    } catch (error) {
      dispatch(loginFailed({ error }));
      breadcrumb('failed to log user in', 'error');
      getLoggingProvider().logException(error);
      throw error;
    }
  };

/**
 * Registers an anonymous account and signs in with it, then loads its years. A failure is logged and
 * raised: the caller must not go on as if an account existed.
 */
export const createUser = (): ProfileAsyncAction<User> => async (dispatch) => {
  try {
    const { accessToken, refreshToken, user } = await Api.createUser();
    await keepSession(accessToken, refreshToken, user.id);
    dispatch(createUserSucceeded({ accessToken, refreshToken, user }));
    getFunctionsProvider().setTrackingUserId(user.id);
    void track('speeddate_start');
    await dispatch(yearsActions.fetchYearsWithFlags());
    return user;
  } catch (error) {
    getLoggingProvider().logMessage('failed creating user', { type: 'debug' });
    throw error;
  }
};

/** Signs out; `force` skips revoking the refresh token (the back end has refused it already). */
export const logout =
  (force = false): ProfileAsyncAction =>
  async (dispatch, getState) => {
    dispatch(logoutRequested());
    await emit('logout:before');
    if (!force && getUserId(getState())) await Api.logout().catch(() => undefined);
    else setUser(null);
    dispatch(logoutSucceeded());
    getFunctionsProvider().resetTrackingUserId();
    await clearStorage(getState());
    await getPasswordProvider().resetPassword('oAuth2');
    await dispatch(init());
    await emit('logout');
  };

export const logoutAfterAuthFailedMultipleTimes = (): ProfileAsyncAction => (dispatch) => dispatch(logout());

/** Start-up again after a crash screen; answers whether there is a user to show now. */
export const retryAfterCrash = (): ProfileAsyncAction<boolean> => async (dispatch, getState) => {
  await dispatch(init(true));
  return Boolean(getState().user.user.state);
};

export const setLoginError = (code: unknown) => setLoginErrorAction({ code });

/** Switches the language; the back end learns it unless `noApiCall` (and only with a user). */
export const updateLocale =
  (locale: Locale, noApiCall = false): ProfileAsyncAction =>
  async (dispatch, getState) => {
    dispatch(updateLocaleAction({ locale }));
    await emit('changeLocale', locale);
    if (!noApiCall && getUserId(getState())) await Api.updateLanguage(locale);
  };

/** Changes fields of the user record; a failure is logged and reaches the caller. */
export const updateUser =
  (changes: QueryRecord): ProfileAsyncAction<User> =>
  async (dispatch) => {
    try {
      const user = await Api.updateUser(changes);
      dispatch(updateUserSucceeded({ user }));
      return user;
    } catch (error) {
      getLoggingProvider().logMessage('Update User failed', { type: 'debug' });
      throw error;
    }
  };

/** Confirms the SMS code sent to `phoneNo`. */
export const verifyUser =
  (code: string, phoneNo: string): ProfileAsyncAction =>
  async (dispatch) => {
    await Api.confirmSMSCode(phoneNo, code);
    dispatch(verifyUserSucceeded());
  };

/** Mails the activation link of a pending account again. */
export const resendActivationLink = (): ProfileAsyncAction => async () => {
  await Api.fetchIt<void>('users/%USER_ID%/activate', { method: 'PUT' });
};

export const forgotPassword =
  (email: string): ProfileAsyncAction =>
  async () => {
    await Api.forgotPassword(email);
  };
