import { describe, expect, it } from 'vitest';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { ARTEFACTS, useBrowser, settled } from '../harness/browser';
import { seriousAccessibilityViolations } from '../harness/axe';

async function keepScreenshot(page: Page, name: string) {
  mkdirSync(ARTEFACTS, { recursive: true });
  await settled(page);
  await page.screenshot({ path: path.join(ARTEFACTS, `faq-${name}.png`) });
}

const dialog = (page: Page, name: string) => page.getByRole('dialog', { name, exact: true });

async function openSignInFaq(page: Page) {
  await page.goto('/anmelden');
  await page.getByRole('button', { name: 'häufige Fragen' }).click();
  return dialog(page, 'Häufige Fragen');
}

describe('FAQ from the sign-in screen', () => {
  const { newPage } = useBrowser();

  it('opens the sign-in help, reads an entry in full, and passes the accessibility check light and dark', async () => {
    const page = await newPage();
    const asked: string[] = [];
    page.on('request', (request) => {
      if (request.url().includes('/content/')) asked.push(request.url());
    });
    await page.goto('/anmelden');
    // The sign-in screen always offers the help, in both themes readable.
    for (const colorScheme of ['light', 'dark'] as const) {
      await page.emulateMedia({ colorScheme });
      await expect
        .poll(() => page.evaluate(() => document.documentElement.getAttribute('data-mode')))
        .toBe(colorScheme);
      await keepScreenshot(page, `signin-${colorScheme}`);
      expect(await seriousAccessibilityViolations(page), `sign-in ${colorScheme}`).toEqual([]);
    }
    await page.emulateMedia({ colorScheme: 'light' });
    const faq = await openSignInFaq(page);
    const entry = faq.getByRole('heading', { name: 'Wie melde ich mich mit einem Code an?' });
    await entry.waitFor();
    expect(asked).toHaveLength(1);
    const address = new URL(asked[0]);
    expect([address.pathname, address.searchParams.get('lang')]).toEqual(['/content/login-faq.json', 'de']);
    await faq.getByText('Du hast weitere Fragen?').waitFor();

    await faq.getByRole('button', { name: 'Mehr lesen: Wie melde ich mich mit einem Code an?' }).click();
    const full = dialog(page, 'Wie melde ich mich mit einem Code an?');
    await full.getByText('Der Code gilt nur kurze Zeit und nur einmal.', { exact: false }).waitFor();

    for (const colorScheme of ['light', 'dark'] as const) {
      await page.emulateMedia({ colorScheme });
      await expect
        .poll(() => page.evaluate(() => document.documentElement.getAttribute('data-mode')))
        .toBe(colorScheme);
      await keepScreenshot(page, `entry-${colorScheme}`);
      expect(await seriousAccessibilityViolations(page), `entry ${colorScheme}`).toEqual([]);
    }
    await full.getByRole('button', { name: 'Schließen' }).click();
    await full.waitFor({ state: 'detached' });
    for (const colorScheme of ['light', 'dark'] as const) {
      await page.emulateMedia({ colorScheme });
      await expect
        .poll(() => page.evaluate(() => document.documentElement.getAttribute('data-mode')))
        .toBe(colorScheme);
      await keepScreenshot(page, `dialog-${colorScheme}`);
      expect(await seriousAccessibilityViolations(page), `dialog ${colorScheme}`).toEqual([]);
    }
    await page.setViewportSize({ width: 380, height: 760 });
    await keepScreenshot(page, 'dialog-narrow');

    // A topic loaded once is not asked for again in this session.
    await faq.getByRole('button', { name: 'Schließen' }).click();
    await faq.waitFor({ state: 'detached' });
    await page.getByRole('button', { name: 'häufige Fragen' }).click();
    await dialog(page, 'Häufige Fragen').getByRole('heading', { name: 'Ich habe mein Passwort vergessen' }).waitFor();
    expect(asked).toHaveLength(1);
  });

  it('reads the help in English after switching the language', async () => {
    const page = await newPage();
    await page.goto('/anmelden');
    await page.getByLabel('Sprache').selectOption('en');
    await page.setViewportSize({ width: 380, height: 760 });
    await keepScreenshot(page, 'signin-en-narrow');
    await page.setViewportSize({ width: 1280, height: 720 });
    await page.getByRole('button', { name: 'frequently asked questions' }).click();
    const faq = dialog(page, 'Frequently asked questions');
    await faq.getByRole('heading', { name: 'How do I sign in with a code?' }).waitFor();
    await keepScreenshot(page, 'dialog-en');
    await page.setViewportSize({ width: 380, height: 760 });
    await keepScreenshot(page, 'dialog-en-narrow');
  });

  it('shows a failed load in a danger box and loads again on request', async () => {
    const page = await newPage();
    await page.route('**/content/login-faq.json*', (route) => route.abort());
    const faq = await openSignInFaq(page);
    await faq.getByRole('alert').filter({ hasText: 'Laden des Inhalts fehlgeschlagen.' }).waitFor();
    await keepScreenshot(page, 'failed');

    await page.unroute('**/content/login-faq.json*');
    await faq.getByRole('button', { name: 'Erneut versuchen' }).click();
    await faq.getByRole('heading', { name: 'Wie melde ich mich mit einem Code an?' }).waitFor();
  });

  it('writes to support from the FAQ through the mail program', async () => {
    const page = await newPage();
    await page.addInitScript(() => {
      const opened: string[] = [];
      (window as unknown as { openedLinks: string[] }).openedLinks = opened;
      window.open = (url) => {
        opened.push(String(url));
        return null;
      };
    });
    const faq = await openSignInFaq(page);
    await faq.getByRole('button', { name: 'Support kontaktieren' }).click();
    const support = dialog(page, 'Hilfebereich');
    // Below the form: the general FAQ.
    await support.getByRole('heading', { name: 'Was ist Quorvanta?' }).waitFor();

    const message = support.getByLabel('Deine Nachricht');
    await message.fill('Zu kurz');
    await support.getByRole('button', { name: 'Absenden' }).click();
    await support.getByText('Deine Nachricht muss mindestens 30 Zeichen lang sein.').waitFor();

    const text = 'Grüße! Ich bekomme keinen Anmeldecode.\nKönnt ihr mir helfen?';
    await message.fill(text);
    await support.getByRole('button', { name: 'Absenden' }).click();
    await page.getByRole('button', { name: 'Ja, E-Mail öffnen' }).click();
    await support.getByText('Dein E-Mail-Programm wurde mit deiner Nachricht geöffnet.', { exact: false }).waitFor();
    await keepScreenshot(page, 'support');
    expect(await seriousAccessibilityViolations(page)).toEqual([]);

    const [link] = await page.evaluate(() => (window as unknown as { openedLinks: string[] }).openedLinks);
    const mail = new URL(link);
    expect(mail.protocol).toBe('mailto:');
    expect(mail.searchParams.get('subject')).toBe('Supportanfrage');
    expect(mail.searchParams.get('body')).toBe(text.replace('\n', '\r\n'));
  });
});
