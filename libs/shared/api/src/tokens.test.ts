import { beforeEach, describe, expect, it } from 'vitest';
import {
  createMemoryArea,
  createPasswordProvider,
  createWebStorage,
  getUser,
  setPasswordProvider,
  setStore,
  type AppStore,
} from '@quorvanta/util';
import { Api } from './api';
import { createUser, login, logout, updateTokens } from './tokens';
import { fakeBackEnd, formFields, installClient, json } from './testing/fakeBackEnd';
import { caught } from './testing/caught';

const CLIENT_BASIC = `Basic ${btoa('vxwfpvqxs-gsrszsk-dumkoj:')}`;

describe('login', () => {
  beforeEach(() => installClient());

  it.each([
    ['a password', false, '20231016'],
    ['a one-time code', true, 'passwordless'],
  ])('signs in with %s and marks the method', async (_case, passwordless, method) => {
    const requests = fakeBackEnd(() => json(200, { access_token: 'a1', refresh_token: 'r1', user_id: 'u9' }));
    const user = await login('anna@example.test', 'pa ss&word', passwordless);

    expect(requests[0].path).toBe('token?debug=false');
    expect(requests[0].method).toBe('POST');
    expect(requests[0].headers).toMatchObject({
      Authorization: CLIENT_BASIC,
      'Cache-Control': 'no-cache',
      'Content-Type': 'application/x-www-form-urlencoded; charset=UTF-8',
      'X-Auth-Method': method,
    });
    expect(String(requests[0].body)).toMatch(
      /^device=[^&]+&grant_type=password&password=pa%20ss%26word&scope=offline%20owner&username=anna%40example.test$/,
    );
    expect(JSON.parse(formFields(requests[0].body).device)).toMatchObject({
      id: 'device-1',
      appName: 'com.quorvanta.mac',
    });
    expect(await user.getAccessToken()).toEqual({ accessToken: 'a1', tokenType: 'Bearer' });
    expect(user.refreshToken).toBe('r1');
    expect(getUser().user.id).toBe('u9');
  });

  it('raises a wrong password as 401 without trying a refresh', async () => {
    const requests = fakeBackEnd(() => json(401, { error: { message: 'falsch' } }));
    expect(await caught(login('anna@example.test', 'wrong'))).toBe(401);
    expect(requests).toHaveLength(1);
    expect(getUser().user.id).toBe('');
  });
});

describe('anonymous registration', () => {
  it('signs in with the new account and repairs its lists', async () => {
    await installClient();
    const requests = fakeBackEnd(() =>
      json(200, { credentials: { access_token: 'a1', refresh_token: 'r1' }, user: { id: 'u5', state: 'temporary' } }),
    );
    const answer = await createUser();
    expect(JSON.parse(String(requests[0].body))).toEqual({
      device: expect.objectContaining({ id: 'device-1' }),
      oauth: { clientId: 'vxwfpvqxs-gsrszsk-dumkoj', scope: 'offline owner' },
    });
    expect(answer).toEqual({
      accessToken: 'a1',
      refreshToken: 'r1',
      user: { id: 'u5', state: 'temporary', discounts: [], vast: { requests: [] } },
    });
    expect(getUser().user.id).toBe('u5');
  });
});

describe('logout', () => {
  it.each([
    ['accepted', 200],
    ['refused', 400],
  ])('revokes the refresh token and signs out when the back end %s it', async (_case, status) => {
    await installClient({ tokens: { accessToken: 'a1', refreshToken: 'r/1+', userId: 'u1' } });
    const requests = fakeBackEnd(() => json(status, {}));
    await logout().catch(() => undefined);
    expect(requests[0].path).toBe('revoke?debug=false');
    expect(requests[0].headers).toMatchObject({ Authorization: CLIENT_BASIC, 'Cache-Control': 'no-cache' });
    expect(String(requests[0].body)).toBe('token=r%2F1%2B');
    expect(getUser().user.id).toBe('');
    expect(getUser().refreshToken).toBe('');
  });

  it('sends nothing when there is no refresh token to revoke', async () => {
    await installClient();
    const requests = fakeBackEnd();
    await logout();
    expect(requests).toHaveLength(0);
  });
});

describe('password-checked operations', () => {
  beforeEach(() => installClient({ tokens: { accessToken: 'a1', refreshToken: 'r1', userId: 'u1' } }));

  it('send the e-mail address and password instead of the bearer token, one byte per character', async () => {
    const requests = fakeBackEnd(() => json(200, { user: { id: 'u1' } }));
    await Api.updatePassword('anna@example.test', 'älter', 'neu');
    expect(requests[0].headers.Authorization).toBe(`Basic ${btoa('anna@example.test:\u00e4lter')}`);
    expect(requests[0].path).toBe('users/u1/password?auth_method=20231016&debug=false');
  });

  it('raise 401 on a refused password without refreshing', async () => {
    const requests = fakeBackEnd(() => json(401, {}));
    expect(await caught(Api.deleteAccount('anna@example.test', 'wrong', true))).toBe(401);
    expect(requests).toHaveLength(1);
  });

  it.each([
    ['updatePassword', () => Api.updatePassword('anna@example.test', 'preis5€', 'neu')],
    ['setPassword', () => Api.setPassword('link-code', 'neu€')],
    ['updateEmail', () => Api.updateEmail('anna@example.test', '€', 'neu@example.test')],
    ['deleteAccount', () => Api.deleteAccount('anna@example.test', '€uro')],
  ])('%s with a euro sign in the password fails before anything is sent', async (_case, call) => {
    const requests = fakeBackEnd();
    await expect(call()).rejects.toThrow(/cannot be sent/);
    expect(requests).toHaveLength(0);
  });
});

describe('updateTokens', () => {
  it('keeps the pair through the password provider, then copies it into the store', async () => {
    const area = createMemoryArea();
    const persistent = createWebStorage(() => area);
    const provider = createPasswordProvider({
      persistent,
      session: createWebStorage(() => createMemoryArea()),
      desktop: true,
    });
    setPasswordProvider(provider);
    const order: string[] = [];
    const dispatched: unknown[] = [];
    setStore({
      dispatch: (action: unknown) => {
        order.push(area.getItem('oAuth2') ? 'dispatch after keeping' : 'dispatch before keeping');
        dispatched.push(action);
        return action;
      },
      getState: () => ({}),
      subscribe: () => () => undefined,
      replaceReducer: () => undefined,
    } as unknown as AppStore);

    await updateTokens({ accessToken: 'a2', refreshToken: 'r2' });
    expect(await provider.getPassword('oAuth2')).toEqual({ username: 'a2', password: 'r2', type: 'oAuth2' });
    expect(order).toEqual(['dispatch after keeping']);
    expect(dispatched).toEqual([
      { type: 'QV/REFRESH_TOKEN_SUCCEEDED', payload: { accessToken: 'a2', refreshToken: 'r2' } },
    ]);
  });
});
