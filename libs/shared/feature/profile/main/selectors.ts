import { isAuthenticated } from '@quorvanta/api';
import type { ProfileRoot } from './profileRoot';

export const getUser = (state: ProfileRoot) => state.user.user;
export const getUserId = (state: ProfileRoot): string => state.user.user.id;
export const getIsAuthenticated = (state: ProfileRoot): boolean => isAuthenticated(state.user.user);
export const getIsVerified = (state: ProfileRoot): boolean =>
  (state.user.user.verification || 'unverified') !== 'unverified';
export const getNotificationSettings = (state: ProfileRoot) => {
  const { newsEmailNotifications, tipsEmailNotifications, remindersEmailNotifications } = state.user.user;
  return { newsEmailNotifications, tipsEmailNotifications, remindersEmailNotifications };
};
export const getInitFinished = (state: ProfileRoot): boolean => state.user.initFinished;
export const getFetchingUser = (state: ProfileRoot): boolean => state.user.fetchingUser;
export const getLogoutPending = (state: ProfileRoot): boolean => state.user.logoutPending;
export const getDevices = (state: ProfileRoot) => state.user.devices;
export const getLoginError = (state: ProfileRoot) => state.user.loginError;
