// Sign-in, anonymous registration and sign-out, and how new tokens are announced and kept.
import {
  apiEvents,
  deviceReady,
  dispatch,
  getConfig,
  getPasswordProvider,
  getUser,
  setUser,
  type TokenPair,
  type UserType,
} from '@quorvanta/util';
import { fetchIt } from './fetchIt';
import { AUTH_METHOD, OAUTH_DEFAULT_SCOPE, clientHeaders, formBody } from './oauthRequest';
import { repairUser, type User, type UserResponse } from './records';

function signedIn(accessToken: string, refreshToken: string, userId: string): UserType {
  return {
    getAccessToken: () => ({ accessToken, tokenType: 'Bearer' }),
    refreshToken,
    user: { id: userId },
  };
}

interface PasswordGrantAnswer {
  access_token: string;
  refresh_token: string;
  user_id: string;
}

/** Password grant; with `passwordless` the password is the one-time code from the e-mail. */
export async function login(email: string, password: string, passwordless = false): Promise<UserType> {
  const device = await deviceReady();
  const answer = await fetchIt<PasswordGrantAnswer>('token', {
    method: 'POST',
    headers: { ...clientHeaders(), 'X-Auth-Method': passwordless ? 'passwordless' : AUTH_METHOD },
    body: formBody({
      device: JSON.stringify(device),
      grant_type: 'password',
      password,
      scope: OAUTH_DEFAULT_SCOPE,
      username: email,
    }),
  });
  const user = signedIn(answer.access_token, answer.refresh_token, answer.user_id);
  setUser(user);
  return user;
}

interface RegistrationAnswer {
  credentials: { access_token: string; refresh_token: string };
  user: User;
}

/** Registers an anonymous ("temporary") account and signs in with it. */
export async function createUser(): Promise<UserResponse> {
  const device = await deviceReady();
  const answer = await fetchIt<RegistrationAnswer>('user', {
    method: 'POST',
    body: JSON.stringify({ device, oauth: { clientId: getConfig().oauthClientId, scope: OAUTH_DEFAULT_SCOPE } }),
  });
  const user = repairUser(answer.user);
  const { access_token: accessToken, refresh_token: refreshToken } = answer.credentials;
  setUser(signedIn(accessToken, refreshToken, user.id));
  return { accessToken, refreshToken, user };
}

/** Revokes the refresh token; the user is signed out here whatever the back end answered. */
export async function logout(): Promise<void> {
  const token = getUser().refreshToken;
  try {
    if (token) await fetchIt('revoke', { method: 'POST', headers: clientHeaders(), body: formBody({ token }) });
  } finally {
    setUser(null);
  }
}

export function onTokens(handler: (event: { tokens: TokenPair }) => unknown): () => void {
  return apiEvents.on('tokens', handler);
}

/** Keeps a new pair through the password provider, then copies it into the `user` slice. */
export async function updateTokens({ accessToken, refreshToken }: TokenPair): Promise<void> {
  await getPasswordProvider().setPassword({ username: accessToken, password: refreshToken, type: 'oAuth2' });
  dispatch({ type: 'QV/REFRESH_TOKEN_SUCCEEDED', payload: { accessToken, refreshToken } });
}
