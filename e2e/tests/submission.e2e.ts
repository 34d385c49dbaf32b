// The review before sending, in the built application against the real back end: a year answered to the
// end goes from its overview to the flow-done screen and the review; the preview of the return is
// shown as a PDF and saved; the quick check tells a hint whose reference opens the task. A year that is
// not complete stays out of the flow.
import { describe, expect, inject, it } from 'vitest';
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { ARTEFACTS, useBrowser, settled } from '../harness/browser';
import { seriousAccessibilityViolations } from '../harness/axe';
import { registeredAccount, type TestAccount } from '../harness/accounts';
import { storeSession } from '../harness/session';
import { answerYearToReady } from '../harness/readyYear.mjs';
import { answerLegacyYearToEnd } from '../harness/readyLegacyYear.mjs';

/** Signed in, with the quick check switched on the way a developer does (the remote default is off). */
async function openSignedIn(page: Page, account: TestAccount, route: string, locale = 'de') {
  await storeSession(page, account.session);
  await page.addInitScript(
    ([flags, language]) => {
      localStorage.setItem('featureFlags', flags);
      localStorage.setItem('locale', language);
    },
    [JSON.stringify({ plausibilityCheck: true }), locale],
  );
  await page.goto(route);
}

/** Finite animations have ended (the check's endless bar is left running). */
async function keepScreenshots(page: Page, name: string) {
  mkdirSync(ARTEFACTS, { recursive: true });
  for (const [width, height, size] of [
    [1280, 800, 'wide'],
    [390, 844, 'narrow'],
  ] as const) {
    await page.setViewportSize({ width, height });
    for (const colorScheme of ['light', 'dark'] as const) {
      await page.emulateMedia({ colorScheme });
      await settled(page);
      await page.screenshot({ path: path.join(ARTEFACTS, `submission-${name}-${size}-${colorScheme}.png`) });
    }
  }
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.emulateMedia({ colorScheme: 'light' });
}

async function expectAccessible(page: Page, where: string) {
  for (const colorScheme of ['dark', 'light'] as const) {
    await page.emulateMedia({ colorScheme });
    await settled(page);
    expect(await seriousAccessibilityViolations(page), `${where} ${colorScheme}`).toEqual([]);
  }
}

describe('review of a year answered to the end', () => {
  const { newPage } = useBrowser();

  it('leads from the overview through the review to the PDF, saves it, and opens a hint’s task', async () => {
    const account = await registeredAccount();
    await answerYearToReady({
      apiUrl: inject('apiUrl'),
      accessToken: account.session.accessToken,
      email: account.email,
    });
    const page = await newPage();
    await openSignedIn(page, account, '/jahr/2024');

    // The overview's status card of a ready year leads into the flow.
    await page.getByRole('region', { name: 'Glückwunsch' }).getByRole('button', { name: 'Jetzt einreichen' }).click();
    await page.waitForURL(/\/jahr\/2024\/abschluss$/);
    await page.getByRole('heading', { level: 2, name: /Alle Fragen beantwortet/ }).waitFor();
    await expectAccessible(page, 'flow done');
    await keepScreenshots(page, 'flow-done');

    await page.getByRole('button', { name: 'Überprüfung starten' }).click();
    await page.waitForURL(/\/jahr\/2024\/ueberpruefen$/);
    const hints = page.getByRole('button', { name: /Hinweise? gefunden/ });
    await hints.waitFor({ timeout: 30_000 });
    await expectAccessible(page, 'review');
    await keepScreenshots(page, 'review');

    // The preview: the return as PDF inside the application.
    await page.getByRole('button', { name: 'Manuell überprüfen' }).click();
    const dialog = page.getByRole('dialog', { name: 'Vorschau' });
    const pdf = dialog.locator('object[type="application/pdf"]');
    await pdf.waitFor();
    const head = await pdf.evaluate(async (element) => {
      const bytes = await (await fetch((element as HTMLObjectElement).data)).arrayBuffer();
      return new TextDecoder().decode(bytes.slice(0, 5));
    });
    expect(head).toBe('%PDF-');
    expect((await pdf.boundingBox())?.height).toBeGreaterThan(300);
    await expectAccessible(page, 'preview');
    await keepScreenshots(page, 'preview');

    // Saved: a download in the browser, with the name the back end gave.
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      dialog.getByRole('button', { name: 'Vorschau exportieren' }).click(),
    ]);
    expect(download.suggestedFilename()).toMatch(/\.pdf$/);
    expect(
      readFileSync(await download.path())
        .subarray(0, 5)
        .toString(),
    ).toBe('%PDF-');
    await dialog.getByRole('button', { name: 'Schließen', exact: true }).first().click();
    await expect.poll(() => dialog.count()).toBe(0);

    // The quick check's hint, and from its reference straight into the task's chat.
    await hints.click();
    const result = page.getByRole('dialog', { name: 'Schnellcheck' });
    await result.getByRole('region', { name: 'Hinweise' }).getByRole('button').first().click();
    const issue = page.getByRole('dialog').last();
    await expectAccessible(page, 'hint');
    await keepScreenshots(page, 'hint');
    await issue.getByRole('region', { name: 'Direkt zur Aufgabe' }).getByRole('button').first().click();
    await page.waitForURL(/\/jahr\/2024\/abschnitt\/[\w-]+$/);
    await expect.poll(() => page.getByRole('dialog').count()).toBe(0);
  }, 120_000);

  it('reads the same in English', async () => {
    const account = await registeredAccount({ language: 'en' });
    await answerYearToReady({ apiUrl: inject('apiUrl'), accessToken: account.session.accessToken });
    const page = await newPage();
    await openSignedIn(page, account, '/jahr/2024/ueberpruefen', 'en');
    await page.getByRole('button', { name: /hints? found/ }).waitFor({ timeout: 30_000 });
    await expectAccessible(page, 'review in English');
    await keepScreenshots(page, 'review-en');
  }, 120_000);
});

describe('review of a legacy year whose chat has ended', () => {
  const { newPage } = useBrowser();

  it('leads from the chat’s end card through the review to the PDF', async () => {
    const account = await registeredAccount();
    await answerLegacyYearToEnd({
      apiUrl: inject('apiUrl'),
      accessToken: account.session.accessToken,
      userId: account.id,
      email: account.email,
    });
    const page = await newPage();
    await openSignedIn(page, account, '/steuerjahr/2020');

    const endCard = page.locator('.qv-end-card--final');
    await endCard.getByRole('button', { name: 'Steuererklärung abschließen' }).waitFor({ timeout: 30_000 });
    await keepScreenshots(page, 'legacy-chat-end');
    await endCard.getByRole('button').click();
    await page.waitForURL(/\/steuerjahr\/2020\/abschluss$/);
    await page.getByRole('heading', { level: 2, name: /Alle Fragen beantwortet/ }).waitFor();

    // A legacy year has no quick check: the review is the preview, and it loads the chat anew.
    const chatReloaded = page.waitForRequest((request) => /\/messages\?.*bot_id=/.test(request.url()));
    await page.getByRole('button', { name: 'Überprüfung starten' }).click();
    await page.waitForURL(/\/steuerjahr\/2020\/vorschau$/);
    await chatReloaded;
    await expectAccessible(page, 'legacy review');
    await keepScreenshots(page, 'legacy-review');

    await page.getByRole('button', { name: 'Vorschau anzeigen' }).click();
    const dialog = page.getByRole('dialog', { name: 'Vorschau' });
    const pdf = dialog.locator('object[type="application/pdf"]');
    await pdf.waitFor({ timeout: 30_000 });
    const head = await pdf.evaluate(async (element) => {
      const bytes = await (await fetch((element as HTMLObjectElement).data)).arrayBuffer();
      return new TextDecoder().decode(bytes.slice(0, 5));
    });
    expect(head).toBe('%PDF-');
    await dialog.getByText('Steuererklärung 2020').waitFor();
    await dialog.getByRole('button', { name: 'Schließen', exact: true }).first().click();
    await expect.poll(() => dialog.count()).toBe(0);
    // Once the PDF was seen, the screen leads on to the conditions.
    await page.getByRole('button', { name: 'Angaben bestätigen' }).waitFor();
  }, 120_000);
});

describe('a year that is not complete', () => {
  const { newPage } = useBrowser();

  it.each(['abschluss', 'ueberpruefen', 'vorschau'])('is sent from /jahr/2024/%s back to the year', async (step) => {
    const account = await registeredAccount();
    const page = await newPage();
    await openSignedIn(page, account, `/jahr/2024/${step}`);
    await page.waitForURL(/\/jahr\/2024$/);
  });
});
