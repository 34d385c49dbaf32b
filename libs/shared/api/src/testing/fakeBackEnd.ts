// Test support: the injection points filled as the application does, and a scripted request handler
// that records every request it receives.
import {
  setConfig,
  setDevice,
  setLanguageProvider,
  setRequestHandler,
  setUser,
  type Config,
  type DeviceType,
  type HttpResponse,
  type RequestConfig,
} from '@quorvanta/util';

export const API_URL = 'https://api.example.test/v1';

export const device: DeviceType = {
  appName: 'com.quorvanta.mac',
  appVersion: '3.2.2',
  brand: null,
  id: 'device-1',
  model: 'Unknown',
  name: 'Chrome 120 on Windows 10',
  os: 'Windows',
  osVersion: '10',
  platform: 'desktop',
  version: '120.0.0.0',
  type: 'desktop',
};

export interface RecordedRequest {
  url: string;
  /** The address after the base, e.g. "users/u1?debug=false". */
  path: string;
  method: string;
  headers: Record<string, string>;
  body: RequestConfig['body'];
  options: RequestConfig & { signal?: AbortSignal };
}

export type Reply = (request: RecordedRequest) => HttpResponse | Promise<HttpResponse>;

export function json(status: number, body?: unknown): HttpResponse {
  return new Response(body === undefined ? '' : JSON.stringify(body), {
    status,
    headers: { 'Content-Type': 'application/json' },
  });
}

export function text(status: number, body: string): HttpResponse {
  return new Response(body, { status, headers: { 'Content-Type': 'text/plain' } });
}

/** Installs `reply` as the request handler; every request is recorded in order. */
export function fakeBackEnd(reply: Reply = () => json(200, {})): RecordedRequest[] {
  const requests: RecordedRequest[] = [];
  setRequestHandler(async (url, options) => {
    const request: RecordedRequest = {
      url,
      path: url.startsWith(API_URL + '/') ? url.slice(API_URL.length + 1) : url,
      method: options.method ?? 'GET',
      headers: options.headers ?? {},
      body: options.body,
      options,
    };
    requests.push(request);
    return reply(request);
  });
  return requests;
}

export interface ClientSetup {
  config?: Partial<Config>;
  /** Signed in with these tokens; signed out when absent. */
  tokens?: { accessToken: string; refreshToken: string; userId: string };
  language?: 'de' | 'en';
}

export async function installClient({ config, tokens, language = 'de' }: ClientSetup = {}): Promise<void> {
  setConfig({
    apiUrl: API_URL,
    oauthClientId: 'vxwfpvqxs-gsrszsk-dumkoj',
    debug: false,
    paymentProviders: ['GoCardless', 'Abillify'],
    ...config,
  });
  await setDevice(device);
  setLanguageProvider({ getTranslations: () => ({}) as never, getLanguage: () => language });
  setUser(
    tokens
      ? {
          getAccessToken: () => ({ accessToken: tokens.accessToken, tokenType: 'Bearer' }),
          refreshToken: tokens.refreshToken,
          user: { id: tokens.userId },
        }
      : null,
  );
}

/** Decoded fields of a form-encoded body. */
export function formFields(body: RequestConfig['body']): Record<string, string> {
  return Object.fromEntries(new URLSearchParams(String(body)));
}
