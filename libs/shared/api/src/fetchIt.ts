// The one road of every back-end call: address, headers, the single token refresh on 401, reading
// the answer and turning failures into typed errors.
import {
  apiEvents,
  deviceReady,
  getConfig,
  getDevice,
  getLanguage,
  getLoggingProvider,
  getRequestHandler,
  getUser,
  updateUser,
  userAgentHeader,
  type HttpResponse,
  type RequestConfig,
} from '@quorvanta/util';
import {
  BadRequestError,
  ForbiddenError,
  IncompleteApiUrlError,
  NetworkError,
  ServerConflictError,
  ServiceUnavailableError,
  type ErrorInfo,
} from './errors';
import { OAUTH_DEFAULT_SCOPE, clientHeaders, formBody } from './oauthRequest';
import { appendQuery, qs } from './qs';

export const MESSAGE_COUNT = 20;

/** Time allowed for the slow validation and submission calls. */
export const LONG_REQUEST_TIMEOUT = 60_000;

// ---- single-flight token refresh -------------------------------------------------------------------

interface RefreshRecord {
  fetching: boolean;
  promise: Promise<void>;
}

const refresh: RefreshRecord = { fetching: false, promise: Promise.resolve() };

interface TokenAnswer {
  access_token: string;
  refresh_token: string;
}

/**
 * Renews both tokens. Concurrent callers share the one request in flight; the shared promise settles
 * only after every "tokens" handler finished, so the new pair is kept before anyone continues.
 * Any failure becomes the number 401.
 */
export function refreshToken(): Promise<void> {
  if (refresh.fetching) return refresh.promise;
  refresh.fetching = true;
  refresh.promise = (async () => {
    let tokens: { accessToken: string; refreshToken: string };
    try {
      const device = await deviceReady();
      const answer = await fetchIt<TokenAnswer>(
        'token',
        {
          method: 'POST',
          headers: clientHeaders(),
          body: formBody({
            device: JSON.stringify(device),
            grant_type: 'refresh_token',
            refresh_token: getUser().refreshToken,
            scope: OAUTH_DEFAULT_SCOPE,
          }),
        },
        true,
        true,
      );
      tokens = { accessToken: answer.access_token, refreshToken: answer.refresh_token };
    } catch {
      refresh.fetching = false;
      refresh.promise = Promise.resolve();
      throw 401;
    }
    refresh.fetching = false;
    const { accessToken } = tokens;
    updateUser({ getAccessToken: () => ({ accessToken, tokenType: 'Bearer' }), refreshToken: tokens.refreshToken });
    // The session goes on with the new pair even when keeping it failed; the next start then asks to sign in.
    await apiEvents
      .emit('tokens', { tokens })
      .catch((error: unknown) =>
        getLoggingProvider().logException(error, { type: 'error', data: { during: 'keeping refreshed tokens' } }),
      );
  })();
  return refresh.promise;
}

// ---- helpers ---------------------------------------------------------------------------------------

/** `Authorization` with the current user's token type and access token. */
export async function getAuthorizationHeader(): Promise<{ Authorization: string }> {
  const { accessToken, tokenType } = await getUser().getAccessToken();
  return { Authorization: `${tokenType} ${accessToken}` };
}

function withDebugParameters(path: string): string {
  const { debug, debugEditor, debugVersion } = getConfig();
  return appendQuery(
    path,
    qs({
      debug: Boolean(debug),
      debugEditor: debug && debugEditor ? debugEditor : undefined,
      debugVersion: debug && debugVersion && debugVersion > 0 ? debugVersion : undefined,
    }),
  );
}

/** The options for an error message, without credentials or body: such messages end up in logs. */
function describeOptions({ body, headers, ...rest }: RequestConfig): string {
  const shown: Record<string, unknown> = { ...rest };
  if (headers)
    shown.headers = Object.fromEntries(
      Object.entries(headers).map(([name, value]) => [
        name,
        name.toLowerCase() === 'authorization' ? '[hidden]' : value,
      ]),
    );
  if (body !== undefined) shown.body = '[hidden]';
  return JSON.stringify(shown);
}

function sameOrigin(address: string, base: string): boolean {
  try {
    return new URL(address).origin === new URL(base).origin;
  } catch {
    return false;
  }
}

function findHeader(headers: Record<string, string>, name: string): string | undefined {
  const key = Object.keys(headers).find((k) => k.toLowerCase() === name.toLowerCase());
  return key === undefined ? undefined : headers[key];
}

/** The caller's headers win over the defaults, whatever the case of their names. */
function mergeHeaders(defaults: Record<string, string>, own: Record<string, string> = {}): Record<string, string> {
  const merged: Record<string, string> = {};
  const ownNames = new Set(Object.keys(own).map((k) => k.toLowerCase()));
  for (const [name, value] of Object.entries(defaults)) if (!ownNames.has(name.toLowerCase())) merged[name] = value;
  return { ...merged, ...own };
}

/** Settles with `work`, or fails with a NetworkError once `deadline` (epoch ms) has passed. */
function beforeDeadline<T>(work: Promise<T>, deadline: number | undefined): Promise<T> {
  if (deadline === undefined) return work;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const expired = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(new NetworkError()), Math.max(0, deadline - Date.now()));
  });
  return Promise.race([work, expired]).finally(() => clearTimeout(timer));
}

async function readBody(response: HttpResponse): Promise<unknown> {
  try {
    if (response.headers.get('Content-Type')?.includes('json')) return await response.json();
    return await response.text();
  } catch {
    return null;
  }
}

function failure(status: number, body: unknown): unknown {
  const record = body && typeof body === 'object' ? (body as Record<string, unknown>) : undefined;
  const errorInfo = record?.error && typeof record.error === 'object' ? (record.error as ErrorInfo) : undefined;
  const found = errorInfo?.message ?? record?.message;
  const message = typeof found === 'string' ? found : undefined;
  if (!status || status === 408) return new NetworkError(undefined, errorInfo);
  switch (status) {
    case 400:
      return new BadRequestError(message, errorInfo);
    case 403:
      return new ForbiddenError(message, errorInfo);
    case 409:
      return new ServerConflictError(message, errorInfo);
    case 503:
      return new ServiceUnavailableError(message, errorInfo);
    default:
      return status;
  }
}

// ---- the pipeline ----------------------------------------------------------------------------------

/**
 * Calls the back end. `path` is relative to the configured base address (or absolute) and may hold
 * "%USER_ID%" and "%DEVICE_ID%". Answers the parsed body; a repeat (`retry`) answers the raw response
 * unless `forceMiddleware` asks for it to be read and judged as well.
 */
export async function fetchIt<T = unknown>(
  path: string,
  options: RequestConfig = {},
  retry = false,
  forceMiddleware = false,
  extraHeaders?: Record<string, string>,
): Promise<T> {
  // A repeat runs after (or as part of) a refresh and must not wait for itself.
  if (!retry) await refresh.promise;
  await deviceReady();

  const { accessToken, tokenType } = await getUser().getAccessToken();
  const { refreshToken: storedRefreshToken, user } = getUser();
  const deviceId = getDevice().id;
  const { apiUrl } = getConfig();

  let address = withDebugParameters(path);
  if (!address.startsWith('http')) address = `${apiUrl}/${address}`;
  const params = () => ` and params: ${describeOptions(options)}`;
  if (address.includes('%USER_ID%') && !user.id)
    throw new IncompleteApiUrlError(`User Id missing for url: ${address}${params()}`);
  if (address.includes('%DEVICE_ID%') && !deviceId)
    throw new IncompleteApiUrlError(`Device Id missing for url: ${address}${params()}`);
  address = address.replaceAll('%USER_ID%', user.id).replaceAll('%DEVICE_ID%', deviceId);

  const defaults: Record<string, string> = {
    ...extraHeaders,
    Accept: 'application/json',
    'Content-Type': 'application/json',
    'Accept-Language': getLanguage(),
  };
  // The bearer token goes only to the back end itself, never to another host named by an absolute address.
  if (accessToken && sameOrigin(address, apiUrl) && findHeader(options.headers ?? {}, 'Authorization') === undefined)
    defaults.Authorization = `${tokenType} ${accessToken}`;
  defaults['User-Agent'] = userAgentHeader(getDevice());
  defaults['X-Request-ID'] = crypto.randomUUID();

  let headers = mergeHeaders(defaults, options.headers);
  const contentType = findHeader(headers, 'Content-Type');
  if (contentType === 'multipart/form-data')
    headers = Object.fromEntries(Object.entries(headers).filter(([name]) => name.toLowerCase() !== 'content-type'));
  const basic = findHeader(headers, 'Authorization')?.startsWith('Basic') ?? false;

  const deadline = options.timeout === undefined ? undefined : Date.now() + options.timeout;
  const abort = deadline === undefined ? undefined : new AbortController();
  const request: RequestConfig & { signal?: AbortSignal } = { method: 'GET', ...options, headers };
  if (abort) request.signal = abort.signal;

  let response: HttpResponse;
  try {
    response = await beforeDeadline(getRequestHandler()(address, request), deadline);
  } catch {
    abort?.abort();
    throw new NetworkError();
  }

  if (response.status === 401 && !retry && !basic) {
    // A 401 that arrives after another call already renewed the token needs no second renewal.
    const renewedMeanwhile = (await getUser().getAccessToken()).accessToken !== accessToken;
    if (storedRefreshToken && !renewedMeanwhile) await refreshToken();
    response = await fetchIt<HttpResponse>(path, options, true, false, extraHeaders);
  } else if (retry && !forceMiddleware) {
    return response as T;
  }

  let body: unknown;
  try {
    body = await beforeDeadline(readBody(response), deadline);
  } catch {
    abort?.abort();
    throw new NetworkError();
  }
  if (!response.ok) throw failure(response.status, body);
  return body as T;
}
