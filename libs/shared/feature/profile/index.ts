// Public surface of the profile feature: the `user` slice, the session operations (plain and bound to
// the store), the selectors, the middlewares and what start-up needs from it.
import { bindAllSelectors, bindAllToState, getStore, useSelector } from '@quorvanta/util';
import { Api } from '@quorvanta/api';
import type { ProfileStartup } from '@quorvanta/feature/ui';
import * as sessionActions from './main/actions';
import * as accountActions from './main/accountActions';
import * as selectors from './main/selectors';
import type { ProfileRoot } from './main/profileRoot';

export * from './state/userState';
export * from './main/errors';
export { authenticationMiddleware, errorScreenMiddleware } from './main/middlewares';
export { isAuthorisationError } from './main/actions';
export type { ProfileRoot, ProfileAsyncAction } from './main/profileRoot';

const actions = { ...sessionActions, ...accountActions };

/** Action creators, for dispatching inside other asynchronous actions. */
export const profileActions = actions;
export const profileSelectors = selectors;

export const {
  init,
  requestLogin,
  fetchUser,
  refetchUser,
  login,
  createUser,
  logout,
  logoutAfterAuthFailedMultipleTimes,
  retryAfterCrash,
  setLoginError,
  updateLocale,
  updateUser,
  verifyUser,
  resendActivationLink,
  forgotPassword,
  updateEmail,
  updateEmailPending,
  requestEmailChangeCode,
  setEmail,
  confirmEmail,
  requestPasswordSetCode,
  setPassword,
  updatePassword,
  requestPasswordDeleteCode,
  deletePassword,
  deleteAccount,
  deleteAccountPending,
  requestAccountDeleteCode,
  deleteAccountWithCode,
  fetchDevices,
  deleteDevice,
} = bindAllToState({
  init: actions.init,
  requestLogin: actions.requestLogin,
  fetchUser: actions.fetchUser,
  refetchUser: actions.refetchUser,
  login: actions.login,
  createUser: actions.createUser,
  logout: actions.logout,
  logoutAfterAuthFailedMultipleTimes: actions.logoutAfterAuthFailedMultipleTimes,
  retryAfterCrash: actions.retryAfterCrash,
  setLoginError: actions.setLoginError,
  updateLocale: actions.updateLocale,
  updateUser: actions.updateUser,
  verifyUser: actions.verifyUser,
  resendActivationLink: actions.resendActivationLink,
  forgotPassword: actions.forgotPassword,
  updateEmail: actions.updateEmail,
  updateEmailPending: actions.updateEmailPending,
  requestEmailChangeCode: actions.requestEmailChangeCode,
  setEmail: actions.setEmail,
  confirmEmail: actions.confirmEmail,
  requestPasswordSetCode: actions.requestPasswordSetCode,
  setPassword: actions.setPassword,
  updatePassword: actions.updatePassword,
  requestPasswordDeleteCode: actions.requestPasswordDeleteCode,
  deletePassword: actions.deletePassword,
  deleteAccount: actions.deleteAccount,
  deleteAccountPending: actions.deleteAccountPending,
  requestAccountDeleteCode: actions.requestAccountDeleteCode,
  deleteAccountWithCode: actions.deleteAccountWithCode,
  fetchDevices: actions.fetchDevices,
  deleteDevice: actions.deleteDevice,
});

export const {
  getUser,
  getUserId,
  getIsAuthenticated,
  getIsVerified,
  getNotificationSettings,
  getInitFinished,
  getLogoutPending,
  getDevices,
} = bindAllSelectors<ProfileRoot, typeof selectors>(selectors);

export const useUser = () => useSelector(selectors.getUser);
export const useUserId = () => useSelector(selectors.getUserId);
export const useIsAuthenticated = () => useSelector(selectors.getIsAuthenticated);
export const useIsVerified = () => useSelector(selectors.getIsVerified);
export const useInitFinished = () => useSelector(selectors.getInitFinished);
export const useFetchingUser = () => useSelector(selectors.getFetchingUser);
export const useLogoutPending = () => useSelector(selectors.getLogoutPending);
export const useDevices = () => useSelector(selectors.getDevices);

/** Keeps tokens renewed by the API library (stored, then copied into the slice). */
export function subscribeTokenUpdates(): () => void {
  return Api.onTokens(({ tokens }) => Api.updateTokens(tokens));
}

/** The profile's side of start-up; `loadAfterStart` belongs to the features it loads. */
export function profileStartup(loadAfterStart: () => Promise<void>): ProfileStartup {
  return {
    init: (retry) => getStore<ProfileRoot>().dispatch(actions.init(retry)),
    retryAfterCrash: () => getStore<ProfileRoot>().dispatch(actions.retryAfterCrash()),
    refetchUser: () => getStore<ProfileRoot>().dispatch(actions.refetchUser()),
    selectIsAuthenticated: (state) => selectors.getIsAuthenticated(state as ProfileRoot),
    loadAfterStart,
  };
}
