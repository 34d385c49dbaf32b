// A signed-in session made by the real back end, stored in the page the way the application keeps it.
import type { Page } from 'playwright-core';
import { randomUUID } from 'node:crypto';
import { inject } from 'vitest';
import { OAUTH_CLIENT_ID } from '@quorvanta/feature/ui';

export interface StoredSession {
  deviceId: string;
  userId: string;
  accessToken: string;
  refreshToken: string;
}

/** Registers an anonymous account, as the welcome screen does. */
export async function createAnonymousSession(): Promise<StoredSession> {
  const deviceId = randomUUID();
  const response = await fetch(`${inject('apiUrl')}/user`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ oauth: { clientId: OAUTH_CLIENT_ID, scope: 'offline owner' } }),
  });
  if (!response.ok) throw new Error(`registration failed: ${response.status} ${await response.text()}`);
  const answer = (await response.json()) as {
    credentials: { access_token: string; refresh_token: string };
    user: { id: string };
  };
  return {
    deviceId,
    userId: answer.user.id,
    accessToken: answer.credentials.access_token,
    refreshToken: answer.credentials.refresh_token,
  };
}

/** Puts the session into the page's storage before its scripts run (on the first load only). */
export async function storeSession(page: Page, session: StoredSession): Promise<void> {
  await page.addInitScript((s) => {
    if (localStorage.getItem('userId')) return;
    localStorage.setItem('deviceId', s.deviceId);
    localStorage.setItem('userId', s.userId);
    localStorage.setItem('stayLoggedIn', '1');
    localStorage.setItem('oAuth2', JSON.stringify({ username: s.accessToken, password: s.refreshToken }));
  }, session);
}
