// Public surface of the profile feature: the `user` slice, the session operations (plain and bound to
// the store), the selectors, the middlewares and what start-up needs from it.
import { bindAllSelectors, bindAllToState, getStore, useSelector } from '@quorvanta/util';
import { Api } from '@quorvanta/api';
import type { ProfileStartup } from '@quorvanta/feature/ui';
import * as actions from './main/actions';
import * as selectors from './main/selectors';
import type { ProfileRoot } from './main/profileRoot';

export * from './state/userState';
export { authenticationMiddleware, errorScreenMiddleware } from './main/middlewares';
export { isAuthorisationError } from './main/actions';
export type { ProfileRoot, ProfileAsyncAction } from './main/profileRoot';

/** Action creators, for dispatching inside other asynchronous actions. */
export const profileActions = actions;
export const profileSelectors = selectors;

export const {
  init,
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
} = bindAllToState({
  init: actions.init,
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
