// The home screen in the built application against the real back end: the greeting, the years as cards,
// the notifications in their order, the navigation bar, and opening a year.
import { describe, expect, it } from 'vitest';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { ARTEFACTS, useBrowser, settled } from '../harness/browser';
import { seriousAccessibilityViolations } from '../harness/axe';
import { registeredAccount } from '../harness/accounts';
import { storeSession } from '../harness/session';
import { api } from '../harness/years';

async function keepScreenshot(page: Page, name: string) {
  mkdirSync(ARTEFACTS, { recursive: true });
  await page.screenshot({ path: path.join(ARTEFACTS, `home-${name}.png`), fullPage: true });
}

describe('the home screen', () => {
  const { newPage } = useBrowser();

  it('lists the years, shows the notifications in their order and opens a year', async () => {
    const account = await registeredAccount({ password: 'Haus-Boot-Kanu-7', state: 'pending' });
    const { years } = await api<{ years: { id: string; year: number }[] }>(account.session, 'v2/years');
    // An account has every year the service offers: more than the four the list shows before "Alle anzeigen".
    expect(years.length).toBeGreaterThan(4);
    const page = await newPage();
    await storeSession(page, account.session);
    await page.goto('/');
    await page.getByText('Willkommen zurück').waitFor();

    const cards = page.getByRole('navigation', { name: 'Steuerjahre' }).locator('[data-year-id]');
    await expect
      .poll(() => cards.evaluateAll((nodes) => nodes.map((node) => node.getAttribute('data-year-id'))))
      .toEqual(years.slice(0, 4).map((year) => year.id));
    await page.getByRole('button', { name: 'Alle anzeigen', exact: true }).click();
    await expect
      .poll(() => cards.evaluateAll((nodes) => nodes.map((node) => node.getAttribute('data-year-id'))))
      .toEqual(years.map((year) => year.id));

    // The e-mail confirmation comes before the passwordless sign-in; the short list shows the first.
    const short = page.getByRole('region', { name: 'Benachrichtigungen' });
    await short.getByText('E-Mail-Adresse bestätigen').waitFor();
    expect(await short.getByText('Ohne Passwort anmelden').count()).toBe(0);
    await short.getByRole('button', { name: 'Alle 2 anzeigen' }).click();
    const center = page.getByRole('dialog', { name: 'Benachrichtigungen' });
    const items = center.locator('li');
    await expect.poll(() => items.count()).toBe(2);
    expect(await items.nth(0).innerText()).toMatch(/E-Mail-Adresse bestätigen/);
    expect(await items.nth(1).innerText()).toMatch(/Ohne Passwort anmelden/);
    await page.keyboard.press('Escape');
    await expect.poll(() => center.count()).toBe(0);

    for (const colorScheme of ['light', 'dark'] as const) {
      await page.emulateMedia({ colorScheme });
      await expect
        .poll(() => page.evaluate(() => document.documentElement.getAttribute('data-mode')))
        .toBe(colorScheme);
      await settled(page);
      expect(await seriousAccessibilityViolations(page), colorScheme).toEqual([]);
      await keepScreenshot(page, `wide-${colorScheme}`);
    }
    await page.setViewportSize({ width: 420, height: 900 });
    await settled(page);
    expect(await seriousAccessibilityViolations(page), 'narrow').toEqual([]);
    await keepScreenshot(page, 'narrow-dark');
    await page.emulateMedia({ colorScheme: 'light' });
    await page.setViewportSize({ width: 1280, height: 800 });

    // The bell opens the same list.
    await page.getByRole('button', { name: 'Benachrichtigungen öffnen' }).click();
    await expect.poll(() => center.locator('li').count()).toBe(2);
    await page.keyboard.press('Escape');
    await expect.poll(() => center.count()).toBe(0);

    // The navigation bar marks home; its tax return item opens the active year.
    const nav = page.getByRole('navigation', { name: 'Hauptnavigation' });
    expect(await nav.getByRole('button', { name: 'Home' }).getAttribute('aria-current')).toBe('page');
    // A year opens where the user left off: a year not started yet at its introduction.
    await cards.first().click();
    await page.waitForURL(/\/jahr\/\d+(\/abschnitt\/intro)?$/);
  });
});
