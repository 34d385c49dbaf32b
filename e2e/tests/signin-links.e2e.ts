import { describe, expect, it } from 'vitest';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { ARTEFACTS, useBrowser } from '../harness/browser';
import { seriousAccessibilityViolations } from '../harness/axe';
import { DEMO_ACCOUNT } from '../harness/backend';
import {
  confirmEmail,
  expireEmailConfirmations,
  mailedCode,
  requestSignInCode,
  startEmailChange,
} from '../harness/accounts';

async function keepScreenshot(page: Page, name: string) {
  mkdirSync(ARTEFACTS, { recursive: true });
  await page.screenshot({ path: path.join(ARTEFACTS, `signin-links-${name}.png`), fullPage: true });
}

async function signedInAtHome(page: Page) {
  await page.waitForURL((url) => url.pathname === '/');
  await page.getByRole('button', { name: 'Abmelden' }).waitFor();
}

async function signInLink(): Promise<string> {
  const sent = Date.now();
  await requestSignInCode(DEMO_ACCOUNT.email);
  const code = await mailedCode(DEMO_ACCOUNT.email, sent);
  return `/login/confirm/de?${new URLSearchParams({ code, email: DEMO_ACCOUNT.email })}`;
}

describe('sign-in link', () => {
  const { newPage } = useBrowser();

  it('signs in and goes home when it is the only window', async () => {
    const page = await newPage();
    await page.goto(await signInLink());
    await signedInAtHome(page);
  });

  it('opened in a second window, it signs in there, reloads the first signed in and keeps its message', async () => {
    const first = await newPage('first');
    await first.goto('/willkommen');
    await first.getByRole('button', { name: 'Ich bin neu hier 👋' }).waitFor();
    const second = await first.context().newPage();
    await second.goto(await signInLink());
    await second.getByText('Du wurdest angemeldet').waitFor();
    await second.getByText('Du kannst jetzt in deinem geöffnetem Tab weitermachen.').waitFor();
    await signedInAtHome(first);
    expect(new URL(second.url()).pathname).toBe('/login/confirm/de');
    await keepScreenshot(second, 'signed-in');
    expect(await seriousAccessibilityViolations(second)).toEqual([]);
  });

  it('a used or wrong code says that signing in failed', async () => {
    const page = await newPage();
    await page.goto(`/login/confirm/de?${new URLSearchParams({ code: '000000', email: DEMO_ACCOUNT.email })}`);
    await page.getByText('Die Anmeldung ist fehlgeschlagen').waitFor();
    await page.getByText('Bitte versuche es erneut.').waitFor();
    expect(await page.evaluate(() => window.localStorage.getItem('userId'))).toBeNull();
  });
});

describe('e-mail confirmation link', () => {
  const { newPage } = useBrowser();
  const message = (page: Page, text: string) => page.getByRole('dialog').getByText(text);

  it('confirms a new address', async () => {
    const newAddress = 'neu@quorvanta.test';
    const sent = Date.now();
    await startEmailChange(DEMO_ACCOUNT.email, DEMO_ACCOUNT.password, newAddress);
    try {
      const page = await newPage();
      await page.goto(`/email/confirm/de?code=${await mailedCode(newAddress, sent)}`);
      await message(page, 'Vielen Dank! Deine E-Mail-Adresse ist jetzt bestätigt.').waitFor();
      await keepScreenshot(page, 'email-confirmed');
      expect(await seriousAccessibilityViolations(page)).toEqual([]);
      await page.getByRole('button', { name: 'Schließen' }).click();
      await page.waitForURL((url) => url.pathname === '/');
    } finally {
      // Give the demo account its address back for the other tests.
      const back = Date.now();
      await startEmailChange(newAddress, DEMO_ACCOUNT.password, DEMO_ACCOUNT.email);
      await confirmEmail(await mailedCode(DEMO_ACCOUNT.email, back));
    }
  });

  async function expiredCode(): Promise<string> {
    const sent = Date.now();
    await startEmailChange(DEMO_ACCOUNT.email, DEMO_ACCOUNT.password, 'spaet@quorvanta.test');
    const code = await mailedCode('spaet@quorvanta.test', sent);
    expireEmailConfirmations();
    return code;
  }

  it.each([
    ['an expired code (given as "id")', 'id', expiredCode, 'Der Bestätigungscode ist abgelaufen'],
    ['an unknown code', 'code', async () => 'unbekannter-code', 'Der Bestätigungscode ist nicht valide'],
  ])('%s shows why and leads back home', async (_name, parameter, codeOf, text) => {
    const code = await codeOf();
    const page = await newPage();
    await page.goto(`/email/confirm/de?${parameter}=${encodeURIComponent(code)}`);
    await message(page, text).waitFor();
    await page.getByRole('button', { name: 'Zurück' }).click();
    // Home sends a visitor without an account on to the welcome screen.
    await page.waitForURL((url) => url.pathname === '/willkommen');
  });
});

describe('account confirmed', () => {
  const { newPage } = useBrowser();

  it('welcomes the user by name and continues home', async () => {
    const page = await newPage();
    await page.goto('/account/confirm?name=Ada');
    await page.getByRole('heading', { name: 'Willkommen, Ada!' }).waitFor();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.getByRole('button', { name: 'Fortfahren' }).click();
    await page.waitForURL((url) => url.pathname === '/willkommen');
  });
});
