import { describe, expect, inject, it } from 'vitest';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { ARTEFACTS, useBrowser } from '../harness/browser';
import { seriousAccessibilityViolations } from '../harness/axe';
import { startBackend, stopBackend } from '../harness/backend';
import { createAnonymousSession, storeSession } from '../harness/session';

const backend = () => ({ dir: inject('backendDir') });

async function keepScreenshot(page: Page, name: string) {
  mkdirSync(ARTEFACTS, { recursive: true });
  await page.screenshot({ path: path.join(ARTEFACTS, `startup-${name}.png`), fullPage: true });
}

const spinner = (page: Page) => page.getByRole('status', { name: 'Wird geladen' });
const startPage = (page: Page) => page.getByRole('heading', { name: 'Quorvanta' });
const tryAgain = (page: Page) => page.getByRole('button', { name: 'Erneut versuchen' });

describe('start-up', () => {
  const { newPage } = useBrowser();

  it('shows the spinner until the stored session is restored, then the routed page', async () => {
    const page = await newPage();
    const errors: string[] = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await storeSession(page, await createAnonymousSession());
    // Hold the user load back, so the spinner can be seen for certain.
    let release: () => void = () => undefined;
    const held = new Promise<void>((resolve) => (release = resolve));
    await page.route(/\/users\/[^/]+$/, async (route) => {
      await held;
      await route.continue();
    });
    await page.goto('/');
    await spinner(page).waitFor();
    await keepScreenshot(page, 'spinner');
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    expect(await startPage(page).count()).toBe(0);

    release();
    await startPage(page).waitFor();
    expect(await spinner(page).count()).toBe(0);
    await keepScreenshot(page, 'page');
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    expect(errors).toEqual([]);
  });

  it('shows the missing-connection screen while the back end is down, and "Erneut versuchen" recovers once it is back', async () => {
    const page = await newPage();
    await storeSession(page, await createAnonymousSession());
    await stopBackend(backend());
    try {
      await page.goto('/');
      await page.getByRole('heading', { name: 'Keine Verbindung zum Internet 🤔' }).waitFor();
      await keepScreenshot(page, 'missing-connection');
      expect(await seriousAccessibilityViolations(page)).toEqual([]);

      // Still down: the screen stays.
      await tryAgain(page).click();
      await expect.poll(() => tryAgain(page).isEnabled()).toBe(true);
      expect(await page.getByRole('heading', { name: 'Keine Verbindung zum Internet 🤔' }).count()).toBe(1);
    } finally {
      await startBackend(backend());
    }
    await tryAgain(page).click();
    await startPage(page).waitFor();
  });

  it('shows the fatal-crash screen when the user cannot be loaded for another reason', async () => {
    const page = await newPage();
    await storeSession(page, await createAnonymousSession());
    await page.route(/\/users\/[^/]+$/, (route) =>
      route.fulfill({ status: 500, contentType: 'application/json', body: '{}' }),
    );
    await page.goto('/');
    await page.getByRole('heading', { name: 'Ein Fehler ist aufgetreten! 🤔' }).waitFor();
    await keepScreenshot(page, 'fatal-crash');
    expect(await seriousAccessibilityViolations(page)).toEqual([]);

    await page.unroute(/\/users\/[^/]+$/);
    await tryAgain(page).click();
    await startPage(page).waitFor();
  });

  it('starts signed out, without an error screen, when the back end no longer knows the stored session', async () => {
    const page = await newPage();
    const session = await createAnonymousSession();
    await storeSession(page, { ...session, accessToken: 'unknown-access', refreshToken: 'unknown-refresh' });
    await page.goto('/');
    await startPage(page).waitFor();
    expect(await tryAgain(page).count()).toBe(0);
    expect(await page.evaluate(() => [localStorage.getItem('userId'), localStorage.getItem('oAuth2')])).toEqual([
      null,
      null,
    ]);
    expect(await page.evaluate(() => localStorage.getItem('deviceId'))).toBe(session.deviceId);
  });

  it('starts without a stored session against the local back end and asks it for the remote configuration', async () => {
    const page = await newPage();
    const config = page.waitForRequest(
      (request) => request.url() === `${inject('apiUrl')}/client/info/config?debug=false`,
    );
    await page.goto('/');
    await startPage(page).waitFor();
    expect((await config).method()).toBe('POST');
  });
});
