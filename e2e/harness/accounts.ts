// Account steps made directly against the back end (set-up and clean-up of browser tests), and the
// back end's mail outbox and database for what a test cannot reach through the screens.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { inject } from 'vitest';
import { OAUTH_CLIENT_ID } from '@quorvanta/feature/ui';
import { readCode } from '@quorvanta/api/testing/realBackEnd';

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
