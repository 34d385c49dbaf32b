import { describe, expect, it } from 'vitest';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { ARTEFACTS, useBrowser } from '../harness/browser';
import { seriousAccessibilityViolations } from '../harness/axe';
import { DEMO_ACCOUNT } from '../harness/backend';
import { mailedCode } from '../harness/accounts';

async function keepScreenshot(page: Page, name: string) {
  mkdirSync(ARTEFACTS, { recursive: true });
  await page.screenshot({ path: path.join(ARTEFACTS, `signin-${name}.png`), fullPage: true });
}

const startPage = (page: Page) => page.getByRole('heading', { name: 'Quorvanta' });
const stored = (page: Page, key: string) => page.evaluate((k) => window.localStorage.getItem(k), key);

async function enterEmail(page: Page, email: string) {
  await page.goto('/anmelden');
  await page.getByLabel('E-Mail-Adresse').fill(email);
  await page.getByRole('button', { name: 'Weiter' }).click();
}

async function signInWithPassword(page: Page, password: string = DEMO_ACCOUNT.password) {
  await enterEmail(page, DEMO_ACCOUNT.email);
  await page.getByLabel('Passwort', { exact: true }).fill(password);
  await page.getByRole('button', { name: 'Anmelden' }).click();
}

/** Waits until the page shows "/" with a restored account session. */
async function signedInAtHome(page: Page) {
  await page.waitForURL((url) => url.pathname === '/');
  await startPage(page).waitFor();
  await page.getByRole('button', { name: 'Abmelden' }).waitFor();
}

describe('sign-in', () => {
  const { newPage } = useBrowser();

  it('signs in the demo account with its password and keeps the session across a reload', async () => {
    const page = await newPage();
    await enterEmail(page, DEMO_ACCOUNT.email);
    const password = page.getByLabel('Passwort', { exact: true });
    await password.waitFor();
    expect(await password.evaluate((field) => field === document.activeElement)).toBe(true);
    await keepScreenshot(page, 'password');
    expect(await seriousAccessibilityViolations(page)).toEqual([]);

    await password.fill(DEMO_ACCOUNT.password);
    await page.getByRole('button', { name: 'Anmelden' }).click();
    await signedInAtHome(page);
    expect(await stored(page, 'userId')).toBeTruthy();

    // The sign-in screen is for visitors without an account.
    await page.goto('/anmelden');
    await signedInAtHome(page);
  });

  it('a wrong password shows "Anmeldung fehlgeschlagen" and stays on the sign-in screen', async () => {
    const page = await newPage();
    await signInWithPassword(page, 'nicht-das-passwort');
    await page.getByRole('alert').filter({ hasText: 'Anmeldung fehlgeschlagen' }).waitFor();
    expect(new URL(page.url()).pathname).toBe('/anmelden');
    expect(await stored(page, 'userId')).toBeNull();
    await keepScreenshot(page, 'wrong-password');
  });

  it('an invalid address is refused before anything is sent', async () => {
    const page = await newPage();
    let asked = false;
    page.on('request', (request) => {
      if (request.url().endsWith('/login')) asked = true;
    });
    await enterEmail(page, 'keine-adresse');
    await page.getByLabel('E-Mail-Adresse').and(page.locator('[aria-invalid="true"]')).waitFor();
    expect(asked).toBe(false);
  });

  it('signs in with the one-time code mailed after "Passwort vergessen?"', async () => {
    const page = await newPage();
    await enterEmail(page, DEMO_ACCOUNT.email);
    await page.getByRole('button', { name: 'Passwort vergessen?' }).click();
    const sent = Date.now();
    await page.getByRole('button', { name: 'Code per E-Mail senden' }).click();
    const codeField = page.getByLabel('Anmeldecode');
    await codeField.waitFor();
    await page.getByText('Bestätigungslink versendet').waitFor();
    await keepScreenshot(page, 'code');
    expect(await seriousAccessibilityViolations(page)).toEqual([]);

    await codeField.fill(await mailedCode(DEMO_ACCOUNT.email, sent));
    await page.getByRole('button', { name: 'Anmelden' }).click();
    await signedInAtHome(page);
  });

  it('starts an anonymous account from the welcome screen and opens the introduction', async () => {
    const page = await newPage();
    await page.goto('/willkommen');
    await page.getByRole('heading', { name: 'Quorvanta' }).waitFor();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await keepScreenshot(page, 'welcome');
    await page.getByRole('button', { name: 'Ich bin neu hier 👋' }).click();
    await page.waitForURL((url) => /^\/(steuerjahr$|jahr\/[^/]+\/abschnitt\/[^/]+$)/.test(url.pathname));
    expect(await stored(page, 'userId')).toBeTruthy();

    // Back on the welcome screen the anonymous account continues.
    await page.goto('/willkommen');
    await page.getByRole('button', { name: 'Kennenlernen fortsetzen' }).waitFor();
  });

  it('a failed registration shows the error toast and keeps the visitor on the welcome screen', async () => {
    const page = await newPage();
    await page.route(/:8080\/user(\?|$)/, (route) =>
      route.request().method() === 'POST'
        ? route.fulfill({ status: 503, contentType: 'application/json', body: '{"message":"Wartung"}' })
        : route.continue(),
    );
    await page.goto('/willkommen');
    await page.getByRole('button', { name: 'Ich bin neu hier 👋' }).click();
    await page.getByText('Fehler beim Starten des Chats. Versuche es später erneut.').waitFor();
    expect(new URL(page.url()).pathname).toBe('/willkommen');
    expect(await stored(page, 'userId')).toBeNull();
    // The button is ready for another try.
    await page.getByRole('button', { name: 'Ich bin neu hier 👋' }).and(page.locator(':not([aria-busy])')).waitFor();
  });

  it('the language menu switches the welcome screen to English', async () => {
    const page = await newPage();
    await page.goto('/willkommen');
    await page.getByLabel('Sprache').selectOption('en');
    await page.getByRole('button', { name: "I'm new here 👋" }).waitFor();
    await page.getByLabel('Language').waitFor();
  });

  it('the welcome screen leads to the sign-in screen', async () => {
    const page = await newPage();
    await page.goto('/willkommen');
    await page.getByRole('button', { name: 'Anmelden' }).click();
    await page.waitForURL((url) => url.pathname === '/anmelden');
    await page.getByLabel('E-Mail-Adresse').waitFor();
  });

  it('signs out: the session is gone, also after a reload', async () => {
    const page = await newPage();
    await signInWithPassword(page);
    await signedInAtHome(page);
    await page.getByRole('button', { name: 'Abmelden' }).click();
    await page.getByRole('button', { name: 'Ja, abmelden' }).click();
    await page.waitForURL((url) => url.pathname === '/willkommen');
    await page.getByRole('button', { name: 'Ich bin neu hier 👋' }).waitFor();
    expect(await stored(page, 'userId')).toBeNull();
    expect(await stored(page, 'deviceId')).toBeTruthy();
    await page.reload();
    await page.getByRole('button', { name: 'Ich bin neu hier 👋' }).waitFor();
  });

  it('signing in in one window reloads the other one signed in', async () => {
    const first = await newPage('first');
    await first.goto('/willkommen');
    await first.getByRole('button', { name: 'Ich bin neu hier 👋' }).waitFor();
    const second = await first.context().newPage();
    await second.goto('/anmelden');
    await second.getByLabel('E-Mail-Adresse').waitFor();

    await signInWithPassword(second);
    await signedInAtHome(second);
    // The welcome screen is for visitors without an account: reloaded signed in, it leads home.
    await signedInAtHome(first);
  });
});
