// Account steps made directly against the back end (set-up and clean-up of browser tests), and the
// back end's mail outbox and database for what a test cannot reach through the screens.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { inject } from 'vitest';
import { OAUTH_CLIENT_ID } from '@quorvanta/feature/ui';
import { readCode, readLink } from '@quorvanta/api/testing/realBackEnd';
import { randomUUID } from 'node:crypto';
import { createAnonymousSession, type StoredSession } from './session';

const AUTH_METHOD = '20231016';
const clientBasic = `Basic ${Buffer.from(`${OAUTH_CLIENT_ID}:`).toString('base64')}`;

async function call(address: string, init: RequestInit): Promise<Response> {
  const response = await fetch(`${inject('apiUrl')}/${address}`, init);
  if (!response.ok) throw new Error(`${init.method ?? 'GET'} ${address}: ${response.status} ${await response.text()}`);
  return response;
}

/** The password grant; answers the user id. */
export async function userIdOf(email: string, password: string): Promise<string> {
  const response = await call('token', {
    method: 'POST',
    headers: {
      Authorization: clientBasic,
      'Content-Type': 'application/x-www-form-urlencoded',
      'X-Auth-Method': AUTH_METHOD,
    },
    body: new URLSearchParams({ grant_type: 'password', password, scope: 'offline owner', username: email }).toString(),
  });
  return ((await response.json()) as { user_id: string }).user_id;
}

/** Asks for a change of the account's address; the back end mails a confirmation link to `newEmail`. */
export async function startEmailChange(email: string, password: string, newEmail: string): Promise<void> {
  const userId = await userIdOf(email, password);
  const query = new URLSearchParams({ auth_method: AUTH_METHOD, deeplink: 'true', new_email: newEmail });
  await call(`users/${userId}/email?${query}`, {
    method: 'PATCH',
    headers: { Authorization: `Basic ${Buffer.from(`${email}:${password}`, 'latin1').toString('base64')}` },
  });
}

/** Confirms an address without a browser (to undo a test's change). */
export async function confirmEmail(code: string): Promise<void> {
  await call(`email?${new URLSearchParams({ confirm: code, deeplink: 'true' })}`, { method: 'GET' });
}

/** The code of the newest mail to `to` sent at or after `after` (epoch ms). */
export function mailedCode(to: string, after: number): Promise<string> {
  return readCode(path.join(inject('backendDir'), 'outbox'), 'mail', to, after);
}

/** Lets every unused e-mail confirmation code run out. */
export function expireEmailConfirmations(): void {
  execFileSync('sqlite3', [
    path.join(inject('backendDir'), 'db.sqlite'),
    "UPDATE one_time_codes SET expires_ms = 1 WHERE purpose = 'email-confirm' AND used_ms IS NULL;",
  ]);
}

/** Has the back end mail a one-time sign-in code (and link) to the account's address. */
export async function requestSignInCode(email: string): Promise<void> {
  await call('login', {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ email, forcePasswordless: true }),
  });
}

export function sql(statement: string): string {
  return execFileSync('sqlite3', [path.join(inject('backendDir'), 'db.sqlite'), statement], { encoding: 'utf8' });
}

export const quoted = (text: string) => `'${text.replaceAll("'", "''")}'`;

/** Forgets every throttle counter (see setup.ts). */
export function forgetThrottling(): void {
  sql('DELETE FROM throttle;');
}

export interface TestAccount {
  id: string;
  email: string;
  /** Empty for a code-only account. */
  password: string;
  session: StoredSession;
}

/**
 * A registered account of its own (code-only without `password`): an anonymous one made by the back
 * end, given an address in the database, and a first password set through the mailed link.
 */
export async function registeredAccount(
  options: { password?: string; state?: 'active' | 'pending'; language?: 'de' | 'en' } = {},
): Promise<TestAccount> {
  const session = await createAnonymousSession();
  const email = `e2e-${randomUUID().slice(0, 8)}@quorvanta.test`;
  sql(
    `UPDATE users SET email = ${quoted(email)}, state = ${quoted(options.state ?? 'active')}, ` +
      `language = ${quoted(options.language ?? 'de')} WHERE id = ${quoted(session.userId)};`,
  );
  const password = options.password ?? '';
  if (password) {
    const sent = Date.now();
    await call(`password/forgot?${new URLSearchParams({ passwordless: 'true', deeplink: 'true', email })}`, {
      method: 'GET',
    });
    const code = await mailedCode(email, sent);
    await call(`password/reset?auth_method=${AUTH_METHOD}`, {
      method: 'PUT',
      headers: { Authorization: `Basic ${Buffer.from(`${code}:${password}`).toString('base64')}` },
    });
  }
  return { id: session.userId, email, password, session };
}

/** A password sign-in from another device; answers its refresh token. */
export async function signInElsewhere(account: TestAccount, device: { id: string; name: string; type: string }) {
  const response = await call('token', {
    method: 'POST',
    headers: {
      Authorization: clientBasic,
      'Content-Type': 'application/x-www-form-urlencoded',
      'X-Auth-Method': AUTH_METHOD,
    },
    body: new URLSearchParams({
      grant_type: 'password',
      password: account.password,
      scope: 'offline owner',
      username: account.email,
      device: JSON.stringify(device),
    }).toString(),
  });
  return ((await response.json()) as { refresh_token: string }).refresh_token;
}

/** The status of a token refresh with `refreshToken`. */
export async function refreshStatus(refreshToken: string): Promise<number> {
  const response = await fetch(`${inject('apiUrl')}/token`, {
    method: 'POST',
    headers: { Authorization: clientBasic, 'Content-Type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams({ grant_type: 'refresh_token', refresh_token: refreshToken }).toString(),
  });
  return response.status;
}

/** The status of a password sign-in (200 when it works). */
export async function passwordSignInStatus(email: string, password: string): Promise<number> {
  const response = await fetch(`${inject('apiUrl')}/token`, {
    method: 'POST',
    headers: {
      Authorization: clientBasic,
      'Content-Type': 'application/x-www-form-urlencoded',
      'X-Auth-Method': AUTH_METHOD,
    },
    body: new URLSearchParams({ grant_type: 'password', password, scope: 'offline owner', username: email }).toString(),
  });
  return response.status;
}

export interface AccountRow {
  email: string;
  state: string;
  hasPassword: boolean;
  language: string;
  newsEmails: boolean;
  tipsEmails: boolean;
}

/** The account's row as the database holds it (undefined once the account is gone). */
export function accountRow(id: string): AccountRow | undefined {
  const line = sql(
    "SELECT email, state, password_hash <> '', language, news_email_notifications, tips_email_notifications " +
      `FROM users WHERE id = ${quoted(id)};`,
  ).trim();
  if (!line) return undefined;
  const [email, state, hasPassword, language, news, tips] = line.split('|');
  return {
    email,
    state,
    hasPassword: hasPassword === '1',
    language,
    newsEmails: news === '1',
    tipsEmails: tips === '1',
  };
}

/** The link of the newest mail to `to` sent at or after `after`, as a path of the web application. */
export async function mailedLinkPath(to: string, after: number, pathPrefix: string): Promise<string> {
  const link = await readLink(path.join(inject('backendDir'), 'outbox'), to, after, pathPrefix);
  return `${link.pathname}${link.search}`;
}
