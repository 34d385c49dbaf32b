// The profile feature's two places in the store's middleware chain.
import type { Middleware } from '@reduxjs/toolkit';
import { NetworkError } from '@quorvanta/api';
import { emit, type AppDispatch } from '@quorvanta/util';
import { envSwitchNeedsSignOut } from '@quorvanta/feature/ui';
import { fetchUserFailed, ProfileTypes, USER_CHANGING_TYPES } from '../state/userState';
import { isAuthorisationError, logout } from './actions';
import type { ProfileRoot } from './profileRoot';

/** Failures on these screens mean a wrong password, not a refused session. */
const FAILURES_THAT_KEEP_THE_SESSION: readonly string[] = [
  ProfileTypes.DELETE_ACCOUNT_FAILED,
  ProfileTypes.LOGIN_FAILED,
  ProfileTypes.UPDATE_EMAIL_FAILED,
  ProfileTypes.UPDATE_PASSWORD_FAILED,
];

interface PlainAction {
  type: string;
  payload?: unknown;
}

const isPlainAction = (action: unknown): action is PlainAction =>
  typeof action === 'object' && action !== null && typeof (action as PlainAction).type === 'string';

const payloadError = (action: PlainAction): unknown =>
  typeof action.payload === 'object' && action.payload !== null
    ? (action.payload as { error?: unknown }).error
    : undefined;

/**
 * Signs out before an environment switch that leaves the development environments, turns a failure
 * action carrying 401/403 into a forced sign-out, and announces every change of the user record.
 */
export const authenticationMiddleware: Middleware = (store) => (next) => (action) => {
  if (!isPlainAction(action)) return next(action);
  const dispatch = store.dispatch as AppDispatch<ProfileRoot>;
  const state = store.getState() as ProfileRoot;
  if (envSwitchNeedsSignOut(action, state)) return dispatch(logout()).then(() => next(action));
  if (!FAILURES_THAT_KEEP_THE_SESSION.includes(action.type) && isAuthorisationError(payloadError(action)))
    return dispatch(logout(true));
  const result = next(action);
  if (USER_CHANGING_TYPES.includes(action.type)) {
    const changed = action.type === ProfileTypes.LOGOUT_SUCCEEDED ? null : (store.getState() as ProfileRoot).user.user;
    void emit('updateUser', changed);
  }
  return result;
};

/** A failed user load (not a retry, not a refused session) opens the matching error screen. */
export const errorScreenMiddleware: Middleware = () => (next) => (action) => {
  const result = next(action);
  if (isPlainAction(action) && fetchUserFailed.match(action)) {
    const { error, retry } = action.payload;
    if (!retry && !isAuthorisationError(error))
      void emit(error instanceof NetworkError ? 'missingConnection' : 'fatalCrash');
  }
  return result;
};
