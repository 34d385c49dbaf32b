import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getApiUrl, setApiProvider, setDevice, type HttpResponse } from '@quorvanta/util';
import { onTokens } from './tokens';
import { fetchIt, getAuthorizationHeader } from './fetchIt';
import {
  BadRequestError,
  ForbiddenError,
  HttpError,
  IncompleteApiUrlError,
  NetworkError,
  ServerConflictError,
  ServiceUnavailableError,
} from './errors';
import {
  API_URL,
  device,
  fakeBackEnd,
  formFields,
  installClient,
  json,
  text,
  type RecordedRequest,
} from './testing/fakeBackEnd';
import { caught } from './testing/caught';

const signedIn = { accessToken: 'access-1', refreshToken: 'refresh-1', userId: 'u1' };

describe('request address', () => {
  it.each([
    ['a path without query', 'users/%USER_ID%', {}, 'users/u1?debug=false'],
    ['a path ending in "?"', 'password/delete/confirm/abc?', {}, 'password/delete/confirm/abc?debug=false'],
    ['a path with a query', 'bots?scope=production', {}, 'bots?scope=production&debug=false'],
    [
      'both placeholders, repeated',
      'users/%USER_ID%/devices/%DEVICE_ID%/x/%USER_ID%',
      {},
      'users/u1/devices/device-1/x/u1?debug=false',
    ],
    [
      'debug mode with editor and version',
      'bots',
      { debug: true, debugEditor: 'anna b', debugVersion: 3 },
      'bots?debug=true&debug_editor=anna%20b&debug_version=3',
    ],
    [
      'debug mode without editor and version 0',
      'bots',
      { debug: true, debugEditor: null, debugVersion: 0 },
      'bots?debug=true',
    ],
    [
      'editor and version outside debug mode',
      'bots',
      { debug: false, debugEditor: 'anna', debugVersion: 3 },
      'bots?debug=false',
    ],
  ])('%s', async (_case, path, config, expected) => {
    await installClient({ tokens: signedIn, config });
    const requests = fakeBackEnd();
    await fetchIt(path);
    expect(requests.map((r) => r.url)).toEqual([`${API_URL}/${expected}`]);
  });

  it('keeps an absolute address and only adds the debug parameter', async () => {
    await installClient({ tokens: signedIn });
    const requests = fakeBackEnd();
    await fetchIt('https://files.example.test/doc.pdf?sig=1');
    expect(requests[0].url).toBe('https://files.example.test/doc.pdf?sig=1&debug=false');
  });

  it('rewrites paths through the installed URL provider only where a caller asks for it', async () => {
    await installClient({ tokens: signedIn });
    setApiProvider((path) => (path === 'check' ? 'v2/years/y1/tasks/t1/check' : path));
    const requests = fakeBackEnd();
    await fetchIt(getApiUrl('check'));
    expect(requests[0].path).toBe('v2/years/y1/tasks/t1/check?debug=false');
    setApiProvider((path) => path);
  });

  it.each([
    ['user id', 'users/%USER_ID%/devices', 'User Id missing for url: '],
    ['device id', 'push/%DEVICE_ID%', 'Device Id missing for url: '],
  ])('fails with IncompleteApiUrlError and sends nothing when the %s is missing', async (_case, path, prefix) => {
    await installClient();
    if (path.includes('%DEVICE_ID%')) await setDevice({ ...device, id: '' });
    const requests = fakeBackEnd();
    const error = await caught(fetchIt(path, { method: 'DELETE' }));
    expect(error).toBeInstanceOf(IncompleteApiUrlError);
    expect((error as Error).name).toBe('IncompleteApiUrlError');
    expect((error as Error).message).toMatch(
      new RegExp(`^${prefix}${API_URL}/.* and params: \\{"method":"DELETE"\\}$`),
    );
    expect(requests).toHaveLength(0);
  });
});

it('keeps credentials and the body out of the message of an incomplete address', async () => {
  await installClient();
  const requests = fakeBackEnd();
  const error = (await caught(
    fetchIt('users/%USER_ID%/password', {
      method: 'PATCH',
      headers: { Authorization: 'Basic YW5uYTpnZWhlaW0=', 'X-Extra': 'shown' },
      body: '{"newPassword":"neu-geheim"}',
    }),
  )) as Error;
  expect(error).toBeInstanceOf(IncompleteApiUrlError);
  expect(error.message).not.toMatch(/YW5uYTpnZWhlaW0|neu-geheim/);
  expect(error.message).toContain('"X-Extra":"shown"');
  expect(requests).toHaveLength(0);
});

describe('request headers', () => {
  beforeEach(() => installClient({ tokens: signedIn, language: 'en' }));

  it('sends the full default set with the bearer token', async () => {
    const requests = fakeBackEnd();
    await fetchIt('users/%USER_ID%', {}, false, false, { 'X-Extra': 'yes' });
    expect(requests[0].method).toBe('GET');
    expect(requests[0].headers).toEqual({
      'X-Extra': 'yes',
      Accept: 'application/json',
      'Content-Type': 'application/json',
      'Accept-Language': 'en',
      Authorization: 'Bearer access-1',
      'User-Agent': 'com.quorvanta.mac/3.2.2 (Windows; 10; null; Unknown) desktop/120.0.0.0',
      'X-Request-ID': expect.stringMatching(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/),
    });
  });

  it('gives every call a fresh request id', async () => {
    const requests = fakeBackEnd();
    await Promise.all([fetchIt('a'), fetchIt('b'), fetchIt('c')]);
    expect(new Set(requests.map((r) => r.headers['X-Request-ID'])).size).toBe(3);
  });

  it('lets the caller override headers whatever the case of their names', async () => {
    const requests = fakeBackEnd();
    await fetchIt('token', { method: 'POST', headers: { authorization: 'Basic abc', 'content-type': 'text/plain' } });
    const names = Object.keys(requests[0].headers).map((n) => n.toLowerCase());
    expect(names.filter((n) => n === 'authorization' || n === 'content-type')).toHaveLength(2);
    expect(requests[0].headers).toMatchObject({ authorization: 'Basic abc', 'content-type': 'text/plain' });
  });

  it('leaves the content type of a multipart body to the platform', async () => {
    const requests = fakeBackEnd();
    const form = new FormData();
    form.append('a', '1');
    await fetchIt('upload', { method: 'POST', headers: { 'Content-Type': 'multipart/form-data' }, body: form });
    expect(Object.keys(requests[0].headers).map((n) => n.toLowerCase())).not.toContain('content-type');
    expect(requests[0].body).toBe(form);
  });

  it('sends no Authorization header while signed out', async () => {
    await installClient();
    const requests = fakeBackEnd();
    await fetchIt('login', { method: 'POST' });
    expect(Object.keys(requests[0].headers)).not.toContain('Authorization');
  });

  it.each([
    ['another host', 'https://files.example.test/declaration.pdf', false],
    ['another port of the same host', 'https://api.example.test:8443/x', false],
    ['the back end by absolute address', `${API_URL}/users/u1`, true],
  ])('sends the bearer token to %s: %s', async (_case, address, sent) => {
    const requests = fakeBackEnd();
    await fetchIt(address);
    expect('Authorization' in requests[0].headers).toBe(sent);
  });

  it('builds the authorization header from the current user', async () => {
    expect(await getAuthorizationHeader()).toEqual({ Authorization: 'Bearer access-1' });
  });
});

describe('answers and failures', () => {
  beforeEach(() => installClient({ tokens: signedIn }));

  it.each([
    ['a JSON body', json(200, { a: 1 }), { a: 1 }],
    ['an empty JSON body', json(200), null],
    ['a text body', text(200, 'plain'), 'plain'],
    [
      'a JSON type with a broken body',
      new Response('{', { status: 200, headers: { 'Content-Type': 'application/problem+json' } }),
      null,
    ],
  ])('reads %s', async (_case, response, expected) => {
    fakeBackEnd(() => response);
    expect(await fetchIt('x')).toEqual(expected);
  });

  it.each([
    ['400 without message', 400, undefined, BadRequestError, 400, 'Network Error'],
    [
      '400 with error record',
      400,
      { error: { message: 'Ungültig', field: 'email' } },
      BadRequestError,
      400,
      'Ungültig',
    ],
    ['403 with top-level message', 403, { message: 'Kein Zugriff' }, ForbiddenError, 403, 'Kein Zugriff'],
    ['409 without message', 409, {}, ServerConflictError, 409, 'Conflict on server'],
    ['503 with message', 503, { error: { message: 'Wartung' } }, ServiceUnavailableError, 500, 'Wartung'],
    ['408', 408, { error: { message: 'slow' } }, NetworkError, 408, 'Network Error'],
  ])('maps %s to its class', async (_case, status, body, type, code, message) => {
    fakeBackEnd(() => json(status, body));
    const error = (await caught(fetchIt('x'))) as HttpError;
    expect(error).toBeInstanceOf(type);
    expect(error).toBeInstanceOf(HttpError);
    expect(error.name).toBe(type.name);
    expect(error.code).toBe(code);
    expect(error.message).toBe(message);
    if (body && 'error' in body) expect(error.getErrorInfo()).toEqual(body.error);
  });

  it.each([404, 422, 429, 500, 502])('raises status %i as the bare number', async (status) => {
    fakeBackEnd(() => json(status, { error: { message: 'x' } }));
    expect(await caught(fetchIt('x'))).toBe(status);
  });

  it('raises a NetworkError when the request cannot be made', async () => {
    fakeBackEnd(() => {
      throw new TypeError('fetch failed');
    });
    const error = await caught(fetchIt('x'));
    expect(error).toBeInstanceOf(NetworkError);
    expect((error as NetworkError).message).toBe('Network Error');
  });

  it('gives up with a NetworkError when a call with a time-out hangs, and aborts it', async () => {
    const requests = fakeBackEnd(() => new Promise(() => undefined));
    const started = Date.now();
    const error = await caught(fetchIt('users/%USER_ID%/validate', { method: 'POST', timeout: 50 }));
    expect(error).toBeInstanceOf(NetworkError);
    expect(Date.now() - started).toBeLessThan(5000);
    expect(requests[0].options.timeout).toBe(50);
    expect(requests[0].options.signal?.aborted).toBe(true);
  });

  it('lets a call without time-out wait for a slow answer', async () => {
    fakeBackEnd(() => new Promise((resolve) => setTimeout(() => resolve(json(200, { late: true })), 80)));
    expect(await fetchIt('x')).toEqual({ late: true });
  });
});

describe('authorisation failures and the token refresh', () => {
  let unsubscribe: (() => void) | undefined;
  afterEach(() => unsubscribe?.());

  /** A back end whose only valid access token is `valid`; the token request answers `refreshAnswer`. */
  function backEndWithToken(valid: string, refreshAnswer: () => HttpResponse | Promise<HttpResponse>) {
    return fakeBackEnd((request: RecordedRequest) => {
      if (request.path.startsWith('token')) return refreshAnswer();
      return request.headers.Authorization === `Bearer ${valid}` ? json(200, { ok: request.path }) : json(401, {});
    });
  }

  it('raises 401 on a "Basic" call without refreshing', async () => {
    await installClient({ tokens: signedIn });
    const requests = fakeBackEnd(() => json(401, { error: { message: 'wrong' } }));
    expect(await caught(fetchIt('token', { method: 'POST', headers: { Authorization: 'Basic eDo=' } }))).toBe(401);
    expect(requests).toHaveLength(1);
  });

  it('repeats once without refreshing when no refresh token is stored, then raises 401', async () => {
    await installClient({ tokens: { ...signedIn, refreshToken: '' } });
    const requests = fakeBackEnd(() => json(401, {}));
    expect(await caught(fetchIt('users/%USER_ID%'))).toBe(401);
    expect(requests.map((r) => r.path)).toEqual(['users/u1?debug=false', 'users/u1?debug=false']);
    expect(requests[0].headers['X-Request-ID']).not.toBe(requests[1].headers['X-Request-ID']);
  });

  it('refreshes with the refresh grant and repeats the call with the new token', async () => {
    await installClient({ tokens: signedIn });
    const requests = backEndWithToken('access-2', () =>
      json(200, { access_token: 'access-2', refresh_token: 'refresh-2' }),
    );
    const announced: unknown[] = [];
    unsubscribe = onTokens((event) => void announced.push(event));

    expect(await fetchIt('users/%USER_ID%')).toEqual({ ok: 'users/u1?debug=false' });

    const token = requests[1];
    expect(token.method).toBe('POST');
    expect(token.path).toBe('token?debug=false');
    expect(token.headers).toMatchObject({
      Authorization: `Basic ${btoa('vxwfpvqxs-gsrszsk-dumkoj:')}`,
      'Cache-Control': 'no-cache',
      'Content-Type': 'application/x-www-form-urlencoded; charset=UTF-8',
    });
    expect('X-Auth-Method' in token.headers).toBe(false);
    expect(String(token.body)).toMatch(
      /^device=.*&grant_type=refresh_token&refresh_token=refresh-1&scope=offline%20owner$/,
    );
    expect(JSON.parse(formFields(token.body).device)).toMatchObject({ id: 'device-1' });
    expect(requests).toHaveLength(3);
    expect(announced).toEqual([{ tokens: { accessToken: 'access-2', refreshToken: 'refresh-2' } }]);
    expect(await getAuthorizationHeader()).toEqual({ Authorization: 'Bearer access-2' });
  });

  it('answers five concurrent 401s with one refresh, after which all five repeat with the new token', async () => {
    await installClient({ tokens: signedIn });
    let refreshes = 0;
    const requests = backEndWithToken('access-2', async () => {
      refreshes += 1;
      await new Promise((resolve) => setTimeout(resolve, 20));
      return json(200, { access_token: 'access-2', refresh_token: 'refresh-2' });
    });
    const results = await Promise.all([1, 2, 3, 4, 5].map((n) => fetchIt(`item/${n}`)));
    expect(refreshes).toBe(1);
    expect(results).toEqual([1, 2, 3, 4, 5].map((n) => ({ ok: `item/${n}?debug=false` })));
    const repeats = requests.filter((r) => r.headers.Authorization === 'Bearer access-2');
    expect(repeats).toHaveLength(5);
  });

  it('repeats a late 401 with the token another call renewed meanwhile, without a second refresh', async () => {
    await installClient({ tokens: signedIn });
    let refreshes = 0;
    let releaseSlow: () => void = () => undefined;
    const requests = fakeBackEnd(async (request) => {
      if (request.path.startsWith('token')) {
        refreshes += 1;
        return json(200, { access_token: `access-${refreshes + 1}`, refresh_token: `refresh-${refreshes + 1}` });
      }
      if (request.path.startsWith('slow') && request.headers.Authorization === 'Bearer access-1')
        await new Promise<void>((resolve) => (releaseSlow = resolve));
      return request.headers.Authorization === 'Bearer access-2' ? json(200, {}) : json(401, {});
    });
    const slow = fetchIt('slow');
    await fetchIt('fast');
    releaseSlow();
    await slow;
    expect(refreshes).toBe(1);
    expect(requests.filter((r) => r.path.startsWith('slow')).map((r) => r.headers.Authorization)).toEqual([
      'Bearer access-1',
      'Bearer access-2',
    ]);
  });

  it('makes calls started during a refresh wait and go out with the new token', async () => {
    await installClient({ tokens: signedIn });
    let releaseRefresh: () => void = () => undefined;
    const requests = backEndWithToken('access-2', async () => {
      await new Promise<void>((resolve) => (releaseRefresh = resolve));
      return json(200, { access_token: 'access-2', refresh_token: 'refresh-2' });
    });
    const first = fetchIt('first');
    await vi.waitFor(() => expect(requests.some((r) => r.path.startsWith('token'))).toBe(true));
    const second = fetchIt('second');
    await new Promise((resolve) => setTimeout(resolve, 10));
    expect(requests.some((r) => r.path.startsWith('second'))).toBe(false);
    releaseRefresh();
    await Promise.all([first, second]);
    const sent = requests.filter((r) => r.path.startsWith('second'));
    expect(sent.map((r) => r.headers.Authorization)).toEqual(['Bearer access-2']);
  });

  it('fails every waiting call with 401 when the refresh is refused, and leaves no refresh in flight', async () => {
    await installClient({ tokens: signedIn });
    let refreshes = 0;
    backEndWithToken('nobody', async () => {
      refreshes += 1;
      await new Promise((resolve) => setTimeout(resolve, 20));
      return json(400, { error: { message: 'invalid_grant' } });
    });
    const results = await Promise.all(['a', 'b', 'c'].map((p) => caught(fetchIt(p))));
    expect(results).toEqual([401, 401, 401]);
    expect(refreshes).toBe(1);

    // A new sign-in goes straight out instead of waiting for a refresh that will never finish.
    const requests = fakeBackEnd(() => json(200, { fine: true }));
    expect(await fetchIt('after')).toEqual({ fine: true });
    expect(requests).toHaveLength(1);
  });

  it('raises 401 for the triggering call when the refresh cannot reach the back end', async () => {
    await installClient({ tokens: signedIn });
    fakeBackEnd((request) => {
      if (request.path.startsWith('token')) throw new TypeError('fetch failed');
      return json(401, {});
    });
    expect(await caught(fetchIt('x'))).toBe(401);
  });

  it('keeps the new pair before the first repeated request is sent', async () => {
    await installClient({ tokens: signedIn });
    const kept: string[] = [];
    unsubscribe = onTokens(async ({ tokens }) => {
      await new Promise((resolve) => setTimeout(resolve, 30));
      kept.push(tokens.refreshToken);
    });
    const keptWhenRepeated: string[][] = [];
    fakeBackEnd((request) => {
      if (request.path.startsWith('token')) return json(200, { access_token: 'access-2', refresh_token: 'refresh-2' });
      if (request.headers.Authorization !== 'Bearer access-2') return json(401, {});
      keptWhenRepeated.push([...kept]);
      return json(200, {});
    });
    await fetchIt('x');
    expect(keptWhenRepeated).toEqual([['refresh-2']]);
  });

  it("raises the repeated answer's failure after a successful refresh", async () => {
    await installClient({ tokens: signedIn });
    fakeBackEnd((request) =>
      request.path.startsWith('token')
        ? json(200, { access_token: 'access-2', refresh_token: 'refresh-2' })
        : request.headers.Authorization === 'Bearer access-2'
          ? json(409, { error: { message: 'moved on' } })
          : json(401, {}),
    );
    const error = await caught(fetchIt('chat', { method: 'POST', body: '{}' }));
    expect(error).toBeInstanceOf(ServerConflictError);
    expect((error as Error).message).toBe('moved on');
  });
});
