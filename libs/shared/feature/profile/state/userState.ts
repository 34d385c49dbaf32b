// The `user` slice: tokens, the user record, the device list and the start-up and sign-out flags.
import { initialUser, type DeviceEntry, type User } from '@quorvanta/api';
import { actionCreatorsFor, type ActionsOf, type Locale, type ReducerMap } from '@quorvanta/util';

export interface UserState {
  accessToken: string;
  refreshToken: string;
  user: User;
  /** The start-up restore has run; stays set through sign-out. */
  initFinished: boolean;
  /** A user load that shows a loading state is running. */
  fetchingUser: boolean;
  logoutPending: boolean;
  devices: DeviceEntry[];
  replacementBotId?: string;
  /** Code of the last sign-in error. */
  loginError?: unknown;
}

export const userInitialState: UserState = {
  accessToken: '',
  refreshToken: '',
  user: initialUser,
  initFinished: false,
  fetchingUser: false,
  logoutPending: false,
  devices: [],
};

export enum ProfileTypes {
  CREATE_USER_SUCCEEDED = 'QV/CREATE_USER_SUCCEEDED',
  FETCH_USER_REQUESTED = 'QV/FETCH_USER_REQUESTED',
  FETCH_USER_SUCCEEDED = 'QV/FETCH_USER_SUCCEEDED',
  FETCH_USER_FAILED = 'QV/FETCH_USER_FAILED',
  INIT_USER_FINISHED = 'QV/INIT_USER_FINISHED',
  LOGIN_SUCCEEDED = 'QV/LOGIN_SUCCEEDED',
  LOGIN_FAILED = 'QV/LOGIN_FAILED',
  LOGOUT_REQUESTED = 'QV/LOGOUT_REQUESTED',
  LOGOUT_SUCCEEDED = 'QV/LOGOUT_SUCCEEDED',
  REFRESH_TOKEN_SUCCEEDED = 'QV/REFRESH_TOKEN_SUCCEEDED',
  UPDATE_USER_SUCCEEDED = 'QV/UPDATE_USER_SUCCEEDED',
  UPDATE_PASSWORD_SUCCEEDED = 'QV/UPDATE_PASSWORD_SUCCEEDED',
  UPDATE_EMAIL_SUCCEEDED = 'QV/UPDATE_EMAIL_SUCCEEDED',
  UPDATE_PASSWORD_FAILED = 'QV/UPDATE_PASSWORD_FAILED',
  UPDATE_EMAIL_FAILED = 'QV/UPDATE_EMAIL_FAILED',
  DELETE_ACCOUNT_FAILED = 'QV/DELETE_ACCOUNT_FAILED',
  UPDATE_AUTH_PIN = 'QV/UPDATE_AUTH_PIN',
  UPDATE_AUTH_BIOMETRY = 'QV/UPDATE_AUTH_BIOMETRY',
  FETCH_DEVICES_SUCCEEDED = 'QV/FETCH_DEVICES_SUCCEEDED',
  DELETE_DEVICE_SUCCEEDED = 'QV/DELETE_DEVICE_SUCCEEDED',
  FCM_TOKEN_REFRESHED = 'QV/FCM_TOKEN_REFRESHED',
  APNS_TOKEN_REFRESHED = 'QV/APNS_TOKEN_REFRESHED',
  FCM_TOKEN_DELETED = 'QV/FCM_TOKEN_DELETED',
  VERIFY_USER = 'QV/VERIFY_USER',
  UPDATE_LOCALE = 'QV/UPDATE_LOCALE',
  SET_LOGIN_ERROR = 'QV/SET_LOGIN_ERROR',
}

interface Tokens {
  accessToken: string;
  refreshToken: string;
}

export interface ProfilePayloads {
  [ProfileTypes.CREATE_USER_SUCCEEDED]: Tokens & { user: User };
  [ProfileTypes.FETCH_USER_REQUESTED]: { userId: string; pure: boolean };
  [ProfileTypes.FETCH_USER_SUCCEEDED]: { user: User };
  [ProfileTypes.FETCH_USER_FAILED]: { error: unknown; retry: boolean };
  [ProfileTypes.INIT_USER_FINISHED]: undefined;
  [ProfileTypes.LOGIN_SUCCEEDED]: Tokens & { deviceId: string };
  [ProfileTypes.LOGIN_FAILED]: { error: unknown };
  [ProfileTypes.LOGOUT_REQUESTED]: undefined;
  [ProfileTypes.LOGOUT_SUCCEEDED]: undefined;
  [ProfileTypes.REFRESH_TOKEN_SUCCEEDED]: Tokens;
  [ProfileTypes.UPDATE_USER_SUCCEEDED]: { user: User };
  [ProfileTypes.UPDATE_PASSWORD_SUCCEEDED]: { user: User };
  [ProfileTypes.UPDATE_EMAIL_SUCCEEDED]: { user: User };
  [ProfileTypes.UPDATE_PASSWORD_FAILED]: { error: number };
  [ProfileTypes.UPDATE_EMAIL_FAILED]: { error: number };
  [ProfileTypes.DELETE_ACCOUNT_FAILED]: { error: unknown };
  [ProfileTypes.UPDATE_AUTH_PIN]: { active: boolean };
  [ProfileTypes.UPDATE_AUTH_BIOMETRY]: { active: boolean };
  [ProfileTypes.FETCH_DEVICES_SUCCEEDED]: { devices?: DeviceEntry[] };
  [ProfileTypes.DELETE_DEVICE_SUCCEEDED]: { deviceId: string };
  [ProfileTypes.FCM_TOKEN_REFRESHED]: string;
  [ProfileTypes.APNS_TOKEN_REFRESHED]: string;
  [ProfileTypes.FCM_TOKEN_DELETED]: undefined;
  [ProfileTypes.VERIFY_USER]: undefined;
  [ProfileTypes.UPDATE_LOCALE]: { locale: Locale };
  [ProfileTypes.SET_LOGIN_ERROR]: { code: unknown };
}

export type ProfileActions = ActionsOf<ProfilePayloads>;

/** Types whose reducer stores a user record (or, at sign-out, drops it): each announces "updateUser". */
export const USER_CHANGING_TYPES: readonly string[] = [
  ProfileTypes.CREATE_USER_SUCCEEDED,
  ProfileTypes.FETCH_USER_SUCCEEDED,
  ProfileTypes.UPDATE_USER_SUCCEEDED,
  ProfileTypes.UPDATE_PASSWORD_SUCCEEDED,
  ProfileTypes.UPDATE_EMAIL_SUCCEEDED,
  ProfileTypes.LOGOUT_SUCCEEDED,
];

const storeUser = (draft: UserState, { user }: { user: User }) => {
  draft.user = user;
};
const storeTokens = (draft: UserState, { accessToken, refreshToken }: Tokens) => {
  draft.accessToken = accessToken;
  draft.refreshToken = refreshToken;
};

export const profileReducers: ReducerMap<UserState, ProfilePayloads> = {
  [ProfileTypes.FETCH_USER_REQUESTED]: (draft, { pure }) => {
    if (!pure) draft.fetchingUser = true;
  },
  [ProfileTypes.FETCH_USER_FAILED]: (draft) => {
    draft.fetchingUser = false;
  },
  [ProfileTypes.FETCH_USER_SUCCEEDED]: (draft, payload) => {
    draft.fetchingUser = false;
    storeUser(draft, payload);
  },
  [ProfileTypes.CREATE_USER_SUCCEEDED]: (draft, payload) => {
    storeTokens(draft, payload);
    storeUser(draft, payload);
  },
  [ProfileTypes.UPDATE_USER_SUCCEEDED]: storeUser,
  [ProfileTypes.UPDATE_PASSWORD_SUCCEEDED]: storeUser,
  [ProfileTypes.UPDATE_EMAIL_SUCCEEDED]: storeUser,
  [ProfileTypes.LOGIN_SUCCEEDED]: storeTokens,
  [ProfileTypes.REFRESH_TOKEN_SUCCEEDED]: storeTokens,
  [ProfileTypes.INIT_USER_FINISHED]: (draft) => {
    draft.initFinished = true;
  },
  [ProfileTypes.LOGOUT_REQUESTED]: (draft) => {
    draft.logoutPending = true;
  },
  [ProfileTypes.LOGOUT_SUCCEEDED]: () => ({ ...userInitialState, initFinished: true }),
  [ProfileTypes.VERIFY_USER]: (draft) => {
    draft.user.verification = 'phone';
  },
  [ProfileTypes.UPDATE_LOCALE]: (draft, { locale }) => {
    draft.user.language = locale;
  },
  [ProfileTypes.DELETE_DEVICE_SUCCEEDED]: (draft, { deviceId }) => {
    draft.devices = draft.devices.filter((device) => device.id !== deviceId);
  },
  [ProfileTypes.FETCH_DEVICES_SUCCEEDED]: (draft, { devices }) => {
    draft.devices = devices ?? [];
  },
  [ProfileTypes.SET_LOGIN_ERROR]: (draft, { code }) => {
    draft.loginError = code;
  },
};

const profileAction = actionCreatorsFor<ProfilePayloads>();
export const createUserSucceeded = profileAction(ProfileTypes.CREATE_USER_SUCCEEDED);
export const fetchUserRequested = profileAction(ProfileTypes.FETCH_USER_REQUESTED);
export const fetchUserSucceeded = profileAction(ProfileTypes.FETCH_USER_SUCCEEDED);
export const fetchUserFailed = profileAction(ProfileTypes.FETCH_USER_FAILED);
export const initUserFinished = profileAction(ProfileTypes.INIT_USER_FINISHED);
export const loginSucceeded = profileAction(ProfileTypes.LOGIN_SUCCEEDED);
export const loginFailed = profileAction(ProfileTypes.LOGIN_FAILED);
export const logoutRequested = profileAction(ProfileTypes.LOGOUT_REQUESTED);
export const logoutSucceeded = profileAction(ProfileTypes.LOGOUT_SUCCEEDED);
export const refreshTokenSucceeded = profileAction(ProfileTypes.REFRESH_TOKEN_SUCCEEDED);
export const updateUserSucceeded = profileAction(ProfileTypes.UPDATE_USER_SUCCEEDED);
export const updatePasswordSucceeded = profileAction(ProfileTypes.UPDATE_PASSWORD_SUCCEEDED);
export const updateEmailSucceeded = profileAction(ProfileTypes.UPDATE_EMAIL_SUCCEEDED);
export const updatePasswordFailed = profileAction(ProfileTypes.UPDATE_PASSWORD_FAILED);
export const updateEmailFailed = profileAction(ProfileTypes.UPDATE_EMAIL_FAILED);
export const deleteAccountFailed = profileAction(ProfileTypes.DELETE_ACCOUNT_FAILED);
export const fetchDevicesSucceeded = profileAction(ProfileTypes.FETCH_DEVICES_SUCCEEDED);
export const deleteDeviceSucceeded = profileAction(ProfileTypes.DELETE_DEVICE_SUCCEEDED);
export const verifyUserSucceeded = profileAction(ProfileTypes.VERIFY_USER);
export const updateLocaleAction = profileAction(ProfileTypes.UPDATE_LOCALE);
export const setLoginErrorAction = profileAction(ProfileTypes.SET_LOGIN_ERROR);
