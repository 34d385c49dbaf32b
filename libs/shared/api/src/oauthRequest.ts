// Pieces of the OAuth requests: the client's own headers, form bodies and the password-checked header.
import { getConfig } from '@quorvanta/util';
import { qs, type QueryRecord } from './qs';

export const OAUTH_DEFAULT_SCOPE = 'offline owner';

/** Marks the current sign-in method for the back end (header X-Auth-Method, query auth_method). */
export const AUTH_METHOD = '20231016';

/** Base64 over one byte per character; a character above code 255 throws before anything is sent. */
export function basicAuthorization(user: string, secret: string): string {
  const credentials = `${user}:${secret}`;
  if (/[^\u0000-\u00ff]/.test(credentials))
    throw new RangeError('E-mail address or password holds a character that cannot be sent (code above 255)');
  return `Basic ${btoa(credentials)}`;
}

/** Headers of the token and revoke requests: the client authenticates with its id and an empty secret. */
export function clientHeaders(): Record<string, string> {
  return {
    Authorization: basicAuthorization(getConfig().oauthClientId, ''),
    'Cache-Control': 'no-cache',
    'Content-Type': 'application/x-www-form-urlencoded; charset=UTF-8',
  };
}

/** Form-encoded fields, encoded and ordered like query strings. */
export function formBody(fields: QueryRecord): string {
  return qs(fields, { keepKeys: true });
}

/** Headers of an operation checked by e-mail address and password instead of the bearer token. */
export function passwordCheckHeaders(email: string, password: string): Record<string, string> {
  return { Authorization: basicAuthorization(email, password) };
}
