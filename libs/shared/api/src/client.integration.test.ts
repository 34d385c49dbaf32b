// The client against the real back end on loopback: sessions, tokens, account flows and answer helpers.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import {
  getRequestHandler,
  getUser,
  setConfig,
  setDevice,
  setLanguageProvider,
  setRequestHandler,
  setUser,
  type RequestHandler,
} from '@quorvanta/util';
import { Api } from './api';
import { BadRequestError, ForbiddenError } from './errors';
import { fetchIt, refreshToken } from './fetchIt';
import { onTokens } from './tokens';
import { device } from './testing/fakeBackEnd';
import { DEMO_EMAIL, DEMO_PASSWORD, readCode, startBackEnd, type RunningBackEnd } from './testing/realBackEnd';
import { caught } from './testing/caught';

const platformFetch: RequestHandler = getRequestHandler();

/** More than the back end's own start-up wait, so a failed start reports its log instead of a hook time-out. */
const START_TIMEOUT = 30_000;

async function useBackEnd(backEnd: RunningBackEnd): Promise<void> {
  setConfig({
    apiUrl: backEnd.apiUrl,
    oauthClientId: 'vxwfpvqxs-gsrszsk-dumkoj',
    debug: false,
    paymentProviders: ['GoCardless', 'Abillify'],
  });
  await setDevice(device);
  setLanguageProvider({ getTranslations: () => ({}) as never, getLanguage: () => 'de' });
  setRequestHandler(platformFetch);
  setUser(null);
}

/** Counts the requests per path (without query) while passing them on. */
function countRequests(): Map<string, number> {
  const counts = new Map<string, number>();
  setRequestHandler((url, options) => {
    const key = new URL(url).pathname.slice(1);
    counts.set(key, (counts.get(key) ?? 0) + 1);
    return platformFetch(url, options);
  });
  return counts;
}

describe('sessions against the back end', () => {
  let backEnd: RunningBackEnd;
  beforeAll(async () => {
    backEnd = await startBackEnd();
  }, START_TIMEOUT);
  afterAll(() => backEnd?.stop());
  beforeEach(() => useBackEnd(backEnd));

  it('registers an anonymous account, loads and changes it', async () => {
    const { user, accessToken, refreshToken: refresh } = await Api.createUser();
    expect(user).toMatchObject({ state: 'temporary', discounts: [], vast: { requests: [] } });
    expect(accessToken).not.toBe('');
    expect(refresh).not.toBe('');
    expect(getUser().user.id).toBe(user.id);

    expect(await Api.fetchUser()).toMatchObject({ id: user.id, state: 'temporary' });
    const changed = await Api.updateUser({ forename: 'Anna Lena', newsEmailNotifications: true });
    expect(changed).toMatchObject({ id: user.id, forename: 'Anna Lena', newsEmailNotifications: true });
    await Api.updateLanguage('en');
    expect((await Api.fetchUser()).language).toBe('en');
  });

  it("refuses another account's path", async () => {
    const first = await Api.createUser();
    await Api.createUser();
    const error = await caught(fetchIt(`users/${first.user.id}`));
    expect(error).toBeInstanceOf(ForbiddenError);
    expect((error as ForbiddenError).message).toBe('Kein Zugriff auf dieses Konto.');
  });

  it('tells which sign-in an address uses', async () => {
    expect(await Api.requestLogin('nobody@example.test')).toBe('none');
    expect(await Api.requestLogin(DEMO_EMAIL)).toBe('password');
  });

  it('signs in by password, and raises a wrong one as 401 without a refresh', async () => {
    const counts = countRequests();
    expect(await caught(Api.login(DEMO_EMAIL, 'falsch'))).toBe(401);
    expect(counts.get('token')).toBe(1);

    const user = await Api.login(DEMO_EMAIL, DEMO_PASSWORD);
    expect(await Api.fetchUser()).toMatchObject({
      id: user.user.id,
      email: DEMO_EMAIL,
      state: 'active',
      passwordSet: true,
    });
    expect((await Api.fetchDevices()).map((d) => d.id)).toContain(device.id);
  });

  it('signs in with the code from the mail, which works only once', async () => {
    const since = Date.now();
    expect(await Api.requestLogin(DEMO_EMAIL, true)).toBe('passwordless');
    const code = await readCode(backEnd.outbox, 'mail', DEMO_EMAIL, since);

    await Api.login(DEMO_EMAIL, code, true);
    expect((await Api.fetchUser()).email).toBe(DEMO_EMAIL);
    expect(await caught(Api.login(DEMO_EMAIL, code, true))).toBe(401);
  });

  it('revokes the session at sign-out, so neither token works afterwards', async () => {
    const user = await Api.login(DEMO_EMAIL, DEMO_PASSWORD);
    const old = { ...user };
    await Api.logout();
    expect(getUser().user.id).toBe('');

    setUser(old);
    const counts = countRequests();
    expect(await caught(Api.fetchUser())).toBe(401);
    expect(counts.get('token')).toBe(1);
    expect(await caught(refreshToken())).toBe(401);
  });

  it('answers the remote configuration and the update check for this device', async () => {
    expect(await Api.fetchConfig()).toEqual(expect.any(Object));
    expect(await Api.fetchForcedUpdates()).toHaveProperty('updateType');
  });
});

describe('answer helpers against the back end', () => {
  let backEnd: RunningBackEnd;
  beforeAll(async () => {
    backEnd = await startBackEnd();
    await useBackEnd(backEnd);
    await Api.createUser();
  }, START_TIMEOUT);
  afterAll(() => backEnd?.stop());

  it.each([
    ['anna@example.test', { result: true }],
    ['anna@', { result: false, userMessage: 'Keine valide E-Mail-Adresse' }],
  ])('checks the address %s on the server', async (value, verdict) => {
    expect(await Api.asyncValidate('email', value)).toMatchObject(verdict);
  });

  it('suggests list entries that contain the query, shorter ones first', async () => {
    const options = await Api.fetchAutoComplete('tax-office', 'hamburg');
    expect(options.length).toBeGreaterThan(0);
    expect(options.every((o) => o.valueText.toLowerCase().includes('hamburg'))).toBe(true);
    const lengths = options.map((o) => o.valueText.length);
    expect(lengths).toEqual([...lengths].sort((a, b) => a - b));
  });
});

describe('an expiring access token', () => {
  let backEnd: RunningBackEnd;
  beforeAll(async () => {
    backEnd = await startBackEnd(['--access-token-ttl', '2']);
  }, START_TIMEOUT);
  afterAll(() => backEnd?.stop());
  beforeEach(() => useBackEnd(backEnd));

  // Renewed tokens live 2 s as well: long enough for the calls below on a busy machine.
  const expire = () => new Promise((resolve) => setTimeout(resolve, 2_200));

  it('is renewed once for five concurrent calls, which all succeed with the new pair', async () => {
    const signedIn = await Api.login(DEMO_EMAIL, DEMO_PASSWORD);
    const first = await signedIn.getAccessToken();
    const announced: { accessToken: string; refreshToken: string }[] = [];
    const off = onTokens(({ tokens }) => void announced.push(tokens));
    try {
      await expire();
      const counts = countRequests();
      const users = await Promise.all([1, 2, 3, 4, 5].map(() => Api.fetchUser()));
      expect(users.map((u) => u.email)).toEqual(Array(5).fill(DEMO_EMAIL));
      expect(counts.get('token')).toBe(1);
      expect(announced).toHaveLength(1);
      expect(announced[0].accessToken).not.toBe(first.accessToken);
      expect(announced[0].refreshToken).not.toBe(signedIn.refreshToken);
      expect(getUser().refreshToken).toBe(announced[0].refreshToken);
    } finally {
      off();
    }
  });
});

describe('account flows', () => {
  let backEnd: RunningBackEnd;
  beforeEach(async () => {
    backEnd = await startBackEnd();
    await useBackEnd(backEnd);
    await Api.login(DEMO_EMAIL, DEMO_PASSWORD);
  }, START_TIMEOUT);
  afterEach(() => backEnd?.stop());

  it('changes the password with the old one', async () => {
    expect(await caught(Api.updatePassword(DEMO_EMAIL, 'falsch', 'Neu-Geheim-456'))).toBe(401);
    await Api.updatePassword(DEMO_EMAIL, DEMO_PASSWORD, 'Neu-Geheim-456');
    expect(await caught(Api.login(DEMO_EMAIL, DEMO_PASSWORD))).toBe(401);
    await Api.login(DEMO_EMAIL, 'Neu-Geheim-456');
  });

  it('sets a forgotten password with the mailed code', async () => {
    const since = Date.now();
    await Api.forgotPassword(DEMO_EMAIL);
    const code = await readCode(backEnd.outbox, 'mail', DEMO_EMAIL, since);
    await Api.setPassword(code, 'Vergessen-789');
    await Api.login(DEMO_EMAIL, 'Vergessen-789');
  });

  it('changes the e-mail address once the new one is confirmed', async () => {
    const since = Date.now();
    const pending = await Api.updateEmail(DEMO_EMAIL, DEMO_PASSWORD, 'anna.neu@example.test');
    expect(pending).toMatchObject({ email: DEMO_EMAIL, newEmail: 'anna.neu@example.test' });
    await Api.confirmEmail(await readCode(backEnd.outbox, 'mail', 'anna.neu@example.test', since));
    expect(await Api.fetchUser()).toMatchObject({ email: 'anna.neu@example.test' });
  });

  it('switches to code-only sign-in through the mailed link', async () => {
    const since = Date.now();
    await Api.requestPasswordDeleteCode();
    await Api.deletePassword(await readCode(backEnd.outbox, 'mail', DEMO_EMAIL, since));
    expect((await Api.fetchUser()).passwordSet).toBe(false);
    expect(await Api.requestLogin(DEMO_EMAIL)).toBe('passwordless');
  });

  it('verifies the phone number with the code from the SMS', async () => {
    const since = Date.now();
    await Api.requestSMSCode('+4915112345678');
    const code = await readCode(backEnd.outbox, 'sms', '+4915112345678', since);
    expect(await caught(Api.confirmSMSCode('+4915112345678', code === '000000' ? '111111' : '000000'))).toBe(404);
    await Api.confirmSMSCode('+4915112345678', code);
    expect((await Api.fetchUser()).verification).toBe('phone');
    expect(await Api.fetchPhoneInfo('any-submission')).toBe('+4915112345678');
  });

  it('changes the address of a code-only account through links to the old and the new address', async () => {
    let since = Date.now();
    await Api.requestEmailChangeCode();
    const token = await readCode(backEnd.outbox, 'mail', DEMO_EMAIL, since);
    since = Date.now();
    await Api.requestNewEmailChangeCode(token, 'anna.code@example.test');
    await Api.confirmEmail(await readCode(backEnd.outbox, 'mail', 'anna.code@example.test', since));
    expect((await Api.fetchUser()).email).toBe('anna.code@example.test');
  });

  it('deletes the account through the mailed link', async () => {
    const since = Date.now();
    await Api.requestAccountDeleteCode();
    await Api.deleteAccountWithCode(await readCode(backEnd.outbox, 'mail', DEMO_EMAIL, since));
    expect(await Api.requestLogin(DEMO_EMAIL)).toBe('none');
  });

  it('lists the signed-in devices and removes another one', async () => {
    await setDevice({ ...device, id: 'device-2', name: 'Second laptop' });
    await Api.login(DEMO_EMAIL, DEMO_PASSWORD);
    expect((await Api.fetchDevices()).map((d) => d.id).sort()).toEqual([device.id, 'device-2']);
    await Api.deleteDevice(device.id);
    expect((await Api.fetchDevices()).map((d) => d.id)).toEqual(['device-2']);
  });

  it('keeps free information about the user', async () => {
    await Api.updateInformation('lastScreen', { name: 'dashboard' });
    expect(await caught(Api.updateInformation('not a name!', 1))).toBeInstanceOf(BadRequestError);
  });

  it('deletes the account after checking the password', async () => {
    expect(await caught(Api.deleteAccount(DEMO_EMAIL, 'falsch'))).toBe(401);
    await Api.deleteAccount(DEMO_EMAIL, DEMO_PASSWORD);
    expect(await caught(Api.login(DEMO_EMAIL, DEMO_PASSWORD))).toBe(401);
  });

  it('rejects a password that cannot be sent before reaching the back end', async () => {
    const counts = countRequests();
    await expect(Api.deleteAccount(DEMO_EMAIL, 'Geheim-€')).rejects.toThrow(/cannot be sent/);
    expect(counts.size).toBe(0);
  });
});
