import { describe, expect, it } from 'vitest';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { ARTEFACTS, useBrowser, settled } from '../harness/browser';
import { seriousAccessibilityViolations } from '../harness/axe';
import { createAnonymousSession, storeSession } from '../harness/session';

/** Finite animations (a dialog fading in) have ended; endless ones (spinners) keep running. */
async function keepScreenshot(page: Page, name: string) {
  await settled(page);
  mkdirSync(ARTEFACTS, { recursive: true });
  await page.screenshot({ path: path.join(ARTEFACTS, `screens-${name}.png`), fullPage: true });
}

describe('screens of the application frame', () => {
  const { newPage } = useBrowser();

  it('the not-found page waits on the loading screen, then shows the logo that leads to the start page', async () => {
    const page = await newPage();
    await page.goto('/gibt/es/nicht');
    await page.getByRole('status', { name: 'Wird geladen' }).waitFor();
    const home = page.getByRole('link', { name: 'Quorvanta – zur Startseite' });
    await home.waitFor({ timeout: 10_000 });
    await keepScreenshot(page, 'not-found');
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await home.press('Enter');
    // A visitor without an account is sent on from the start page to the welcome screen.
    await page.getByRole('heading', { name: 'Quorvanta' }).waitFor();
    await expect.poll(() => new URL(page.url()).pathname).toBe('/willkommen');
  });

  it('switches the palette at once when the system turns to dark mode', async () => {
    const page = await newPage();
    await page.goto('/');
    await page.getByRole('heading', { name: 'Quorvanta' }).waitFor();
    const mode = () => page.evaluate(() => document.documentElement.getAttribute('data-mode'));
    const background = () => page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    expect(await mode()).toBe('light');
    const light = await background();
    await page.emulateMedia({ colorScheme: 'dark' });
    await expect.poll(mode).toBe('dark');
    expect(await background()).not.toBe(light);
    await keepScreenshot(page, 'dark');
  });

  it('the developer menu switches the environment, stores it, and is usable by keyboard', async () => {
    const page = await newPage();
    await page.addInitScript(() => {
      if (!sessionStorage.getItem('seeded')) {
        sessionStorage.setItem('seeded', '1');
        localStorage.setItem('devmenu', '1');
      }
    });
    // The start page of a user; a visitor would be sent on to the welcome screen.
    await storeSession(page, await createAnonymousSession());
    await page.goto('/');
    await page.getByRole('button', { name: 'Entwicklermenü' }).click();
    const menu = page.getByRole('dialog', { name: 'Entwicklermenü' });
    await menu.waitFor();
    await keepScreenshot(page, 'developer-menu');
    expect(await seriousAccessibilityViolations(page)).toEqual([]);

    await menu.getByLabel('Umgebung').selectOption('test');
    await expect.poll(() => page.evaluate(() => localStorage.getItem('ENV'))).toBe('test');
    await menu.getByRole('switch', { name: 'AI Companion' }).focus();
    await page.keyboard.press('Space');
    await expect
      .poll(() => page.evaluate(() => JSON.parse(localStorage.getItem('featureFlags') ?? '{}').aiCompanion))
      .toBe(true);
    await menu.getByRole('button', { name: 'Schließen' }).click();
    await expect.poll(() => menu.count()).toBe(0);
  });

  it('the developer menu over the welcome screen passes the accessibility check', async () => {
    const page = await newPage();
    await page.addInitScript(() => {
      if (!sessionStorage.getItem('seeded')) {
        sessionStorage.setItem('seeded', '1');
        localStorage.setItem('devmenu', '1');
      }
    });
    await page.goto('/willkommen');
    const open = page.getByRole('button', { name: 'Entwicklermenü' });
    await open.waitFor();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await open.click();
    await page.getByRole('dialog', { name: 'Entwicklermenü' }).waitFor();
    await keepScreenshot(page, 'developer-menu-welcome');
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
  });

  it('names each page in the current language and carries the favicon', async () => {
    const page = await newPage();
    await page.goto('/willkommen');
    await expect.poll(() => page.title()).toBe('Willkommen – Quorvanta');
    expect(
      await page.evaluate(() => document.querySelector('meta[name="description"]')?.getAttribute('content')),
    ).toMatch(/Steuer-App/);
    expect(await page.evaluate(() => document.querySelector('link[rel="icon"]')?.getAttribute('href'))).toMatch(
      /^data:image\/svg\+xml/,
    );
    await page.getByLabel('Sprache').selectOption('en');
    await expect.poll(() => page.title()).toBe('Welcome – Quorvanta');
    expect(await page.evaluate(() => document.documentElement.lang)).toBe('en');
  });
});
