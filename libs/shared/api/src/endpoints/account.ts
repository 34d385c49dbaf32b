// Account, sign-in and confirmation-link operations.
import { fetchIt, refreshToken } from '../fetchIt';
import { AUTH_METHOD, passwordCheckHeaders } from '../oauthRequest';
import { segment, withQuery, type QueryRecord } from '../qs';
import { repairUser, type User } from '../records';
import { createUser, login, logout } from '../tokens';
import { withJson } from './request';

type UserAnswer = { user: Parameters<typeof repairUser>[0] };

const userOf = (answer: UserAnswer): User => repairUser(answer.user);

export type LoginKind = 'none' | 'password' | 'passwordless';

export const accountEndpoints = {
  login,
  refreshToken,
  logout,
  createUser,

  /** Which way the address signs in ("none": no account yet). */
  requestLogin: async (email: string, forcePasswordless = false): Promise<LoginKind> =>
    (await fetchIt<{ login: LoginKind }>('login', withJson('POST', { email, forcePasswordless }))).login,

  requestLoginCode: () => fetchIt<void>('passwordless/login', { method: 'PUT' }),

  fetchUser: async (): Promise<User> => userOf(await fetchIt<UserAnswer>('users/%USER_ID%')),

  /** Sends only the changed fields, as query parameters. */
  updateUser: async (changes: QueryRecord): Promise<User> =>
    userOf(await fetchIt<UserAnswer>(withQuery('users/%USER_ID%', changes), { method: 'PATCH' })),

  updateLanguage: (language: 'de' | 'en') => fetchIt<void>('users/%USER_ID%/language', withJson('PATCH', { language })),

  updateInformation: (valueId: string, value: unknown) =>
    fetchIt<void>(`users/%USER_ID%/information/${segment(valueId)}`, withJson('PATCH', { value })),

  forgotPassword: (email: string) => fetchIt(withQuery('password/forgot', { email, deeplink: true })),

  requestPasswordSetCode: (email: string) =>
    fetchIt<void>(withQuery('password/forgot', { passwordless: true, deeplink: true, email })),

  /** Sets a password with the code of the mailed link, which stands in for the e-mail address. */
  setPassword: async (code: string, newPassword: string) =>
    fetchIt<void>(withQuery('password/reset', { auth_method: AUTH_METHOD }), {
      method: 'PUT',
      headers: passwordCheckHeaders(code, newPassword),
    }),

  updatePassword: async (email: string, oldPassword: string, newPassword: string): Promise<User> =>
    userOf(
      await fetchIt<UserAnswer>(
        withQuery('users/%USER_ID%/password', { auth_method: AUTH_METHOD }),
        withJson('PATCH', { newPassword }, { headers: passwordCheckHeaders(email, oldPassword) }),
      ),
    ),

  requestPasswordDeleteCode: () => fetchIt<void>('users/%USER_ID%/password', { method: 'DELETE' }),

  deletePassword: (code: string) => fetchIt<void>(`password/delete/confirm/${segment(code)}?`, { method: 'DELETE' }),

  updateEmail: async (email: string, password: string, newEmail: string): Promise<User> =>
    userOf(
      await fetchIt<UserAnswer>(
        withQuery('users/%USER_ID%/email', { newEmail, deeplink: true, auth_method: AUTH_METHOD }),
        { method: 'PATCH', headers: passwordCheckHeaders(email, password) },
      ),
    ),

  updateEmailPending: async (newEmail: string): Promise<User> =>
    userOf(await fetchIt<UserAnswer>(withQuery('users/%USER_ID%/email/pending', { newEmail }), { method: 'PATCH' })),

  requestEmailChangeCode: () => fetchIt<void>('users/%USER_ID%/passwordless/email', { method: 'PATCH' }),

  requestNewEmailChangeCode: (token: string, newEmail: string) =>
    fetchIt<void>(`passwordless/email/confirm/${segment(token)}`, withJson('PATCH', { newEmail })),

  confirmEmail: (code: string) => fetchIt<void>(withQuery('email', { confirm: code, deeplink: true })),

  deleteAccount: async (email: string, password: string, force?: boolean) =>
    fetchIt<void>(withQuery('users/%USER_ID%', { auth_method: AUTH_METHOD, force }), {
      method: 'DELETE',
      headers: passwordCheckHeaders(email, password),
    }),

  requestAccountDeleteCode: () => fetchIt<void>('users/%USER_ID%/passwordless', { method: 'DELETE' }),

  deleteAccountWithCode: (code: string, force?: boolean) =>
    fetchIt<void>(withQuery(`passwordless/delete/confirm/${segment(code)}`, { force }), { method: 'DELETE' }),

  deleteAccountPending: () => fetchIt<void>('users/%USER_ID%/pending', { method: 'DELETE' }),

  deleteUserData: () => fetchIt<void>('users/%USER_ID%', { method: 'DELETE' }),

  requestSMSCode: (phoneNo: string, hashCode?: string) =>
    fetchIt('users/%USER_ID%/sms', withJson('POST', { phoneNo, hashCode })),

  confirmSMSCode: (phoneNo: string, code: string) =>
    fetchIt('users/%USER_ID%/sms', withJson('PATCH', { phoneNo, code })),

  /** The number the back end already knows for this submission, if any. */
  fetchPhoneInfo: async (submitId: string): Promise<string | undefined> =>
    (await fetchIt<{ phoneNo?: string }>(withQuery('users/%USER_ID%/phone', { submitId }))).phoneNo,
};
