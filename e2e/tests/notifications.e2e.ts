import { describe, expect, it } from 'vitest';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { ARTEFACTS, useBrowser } from '../harness/browser';
import { seriousAccessibilityViolations } from '../harness/axe';
import { DEMO_ACCOUNT } from '../harness/backend';

async function keepScreenshot(page: Page, name: string) {
  mkdirSync(ARTEFACTS, { recursive: true });
  await page.screenshot({ path: path.join(ARTEFACTS, `notifications-${name}.png`), fullPage: true });
}

async function signInDemo(page: Page) {
  await page.goto('/anmelden');
  await page.getByLabel('E-Mail-Adresse').fill(DEMO_ACCOUNT.email);
  await page.getByRole('button', { name: 'Weiter' }).click();
  await page.getByLabel('Passwort', { exact: true }).fill(DEMO_ACCOUNT.password);
  await page.getByRole('button', { name: 'Anmelden' }).click();
  await page.getByRole('button', { name: 'Abmelden' }).waitFor();
}

describe('notifications on the start page', () => {
  const { newPage } = useBrowser();

  it('an account with a password is offered the passwordless sign-in until the box is dismissed', async () => {
    const page = await newPage();
    await signInDemo(page);
    const offer = page.getByRole('button', { name: /Ohne Passwort anmelden/ });
    await offer.waitFor();
    await keepScreenshot(page, 'passwordless');
    expect(await seriousAccessibilityViolations(page)).toEqual([]);

    await offer.click();
    const info = page.getByRole('dialog', { name: 'Anmelden mit Code' });
    await info.waitFor();
    await expect.poll(() => info.getByText('Code per E-Mail senden').count()).toBe(1);
    await keepScreenshot(page, 'passwordless-info');
    await info.getByRole('button', { name: 'Schließen' }).click();

    await page.getByRole('region', { name: 'Benachrichtigungen' }).getByRole('button', { name: 'Schließen' }).click();
    await expect.poll(() => offer.count()).toBe(0);
    await page.reload();
    await page.getByRole('button', { name: 'Abmelden' }).waitFor();
    expect(await offer.count()).toBe(0);
  });
});
