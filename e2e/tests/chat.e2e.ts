// A person answers a task-based year in the chat, in the built application against the real back end:
// a new anonymous user opens the newest year, registers in the intro with an e-mail address, and
// answers every task until the year is ready for submission. Text, numbers, dates and choices by
// keyboard; the calendar, the suggestions and the address dialog by mouse.
import { describe, expect, inject, it } from 'vitest';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { ARTEFACTS, useBrowser, settled } from '../harness/browser';
import { seriousAccessibilityViolations } from '../harness/axe';
import { createAnonymousSession, storeSession, type StoredSession } from '../harness/session';

const TEXT_ANSWERS: Record<string, string> = {
  email: '',
  taxIdentificationNumber: '86095742719',
  iban: 'de89370400440532013000',
  bic: 'COBADEFFXXX',
  phone: '030 1234567',
  zip: '10115',
  socialNumber: '65170839J003',
  number: '20',
  text: 'Lehrerin',
};

/** Finite animations and transitions (a theme switch, a widget rising in) have ended. */
async function keepScreenshot(page: Page, name: string) {
  mkdirSync(ARTEFACTS, { recursive: true });
  await page.screenshot({ path: path.join(ARTEFACTS, `chat-${name}.png`) });
}

async function api<T>(session: StoredSession, address: string): Promise<T> {
  const response = await fetch(`${inject('apiUrl')}/${address}`, {
    headers: { Authorization: `Bearer ${session.accessToken}` },
  });
  if (!response.ok) throw new Error(`${address}: ${response.status}`);
  return (await response.json()) as T;
}

interface YearRecord {
  id: string;
  refund: number;
  metadata?: { readyForSubmission?: boolean };
}

const newestBotText = (page: Page) => page.locator('.qv-row--bot').last().innerText();

/** What the chat offers for the open question, once it is on screen. */
async function openQuestion(page: Page): Promise<'text' | 'date' | 'search' | 'form' | 'choice' | 'multi' | 'done'> {
  const bar = page.locator('.qv-input-bar');
  const choices = page.locator('.qv-choices:not(.qv-choices--sent)');
  const next = page.getByRole('button', { name: /Weiter zum nächsten Abschnitt|Zur Übersicht/ }).last();
  await expect
    .poll(async () => (await bar.count()) + (await choices.count()) + (await page.locator('.qv-chat__next').count()), {
      timeout: 15_000,
    })
    .toBeGreaterThan(0);
  if (await page.locator('.qv-chat__next').count()) return (void (await next.waitFor()), 'done');
  if (await choices.count()) return (await choices.locator('.qv-toggle').count()) ? 'multi' : 'choice';
  if (await bar.locator('.qv-date').count()) return 'date';
  if (await bar.getByRole('combobox').count()) return 'search';
  if (await bar.locator('.qv-form-card').count()) return 'form';
  return 'text';
}

/** Waits until the answer left the input and the chat moved on. */
async function answered(page: Page, before: number) {
  await expect.poll(() => page.locator('.qv-row--user').count(), { timeout: 15_000 }).toBeGreaterThan(before);
}

async function answerText(page: Page, email: string) {
  const field = page.getByLabel('Deine Antwort', { exact: true });
  await field.waitFor();
  await expect.poll(() => field.evaluate((el) => el === document.activeElement)).toBe(true);
  const format = (await field.getAttribute('data-format')) ?? 'text';
  await page.keyboard.type(format === 'email' ? email : (TEXT_ANSWERS[format] ?? 'Lehrerin'));
  await page.keyboard.press('Enter');
}

async function answerDate(page: Page, useCalendar: boolean) {
  const groups = page.locator('.qv-input-bar fieldset');
  const span = (await groups.count()) === 2;
  if (useCalendar && !span) {
    await page.getByRole('button', { name: 'Kalender öffnen' }).click();
    const calendar = page.getByRole('dialog', { name: 'Kalender öffnen' });
    await calendar.getByRole('button', { name: '14', exact: true }).click();
    await calendar.getByRole('button', { name: 'März' }).click();
    await calendar.getByRole('button', { name: '1988' }).click();
    await expect.poll(() => calendar.count()).toBe(0);
    await page.getByRole('button', { name: 'Senden' }).click();
    return;
  }
  const first = page.locator('.qv-input-bar .qv-date__input').first();
  await expect.poll(() => first.evaluate((el) => el === document.activeElement)).toBe(true);
  const partsPerGroup = (await page.locator('.qv-input-bar .qv-date__input').count()) / (span ? 2 : 1);
  const date = (day: string, month: string, year: string) => (partsPerGroup === 3 ? day + month + year : day + month);
  await page.keyboard.type(span ? date('01', '01', '2025') + date('31', '12', '2025') : date('14', '03', '1988'));
  await page.keyboard.press('Enter');
}

async function answerSearch(page: Page) {
  const field = page.getByRole('combobox');
  await field.pressSequentially('Charl');
  const option = page.getByRole('option').first();
  await option.waitFor();
  await option.click();
  await page.getByRole('button', { name: 'Senden' }).click();
}

async function answerAddressByDialog(page: Page) {
  await page
    .getByRole('button', { name: /Gib deine Adresse manuell ein/ })
    .first()
    .click();
  const dialog = page.getByRole('dialog', { name: 'Adresse manuell eingeben' });
  await dialog.getByLabel('Straße', { exact: true }).fill('Hauptstraße');
  await dialog.getByLabel('Hausnummer').fill('5');
  await dialog.getByLabel('Postleitzahl').fill('10115');
  await dialog.getByLabel('Stadt').fill('Berlin');
  await dialog.getByLabel('Staat / Provinz / Region').selectOption('BE');
  await dialog.getByRole('button', { name: 'Übernehmen' }).click();
}

async function answerForm(page: Page) {
  await page.getByRole('button', { name: /Werte eingeben/ }).click();
  const dialog = page.getByRole('dialog');
  const amounts = dialog.locator('.qv-form__input');
  await amounts.first().waitFor();
  await page.keyboard.type('42000');
  await amounts.nth(1).focus();
  await page.keyboard.type('5800');
  await dialog.getByRole('button', { name: 'Übernehmen' }).click();
}

/** Presses the first option (no, in a yes/no question) by keyboard, or the "none" of a multiple selection. */
async function answerChoice(page: Page, kind: 'choice' | 'multi') {
  const group = page.locator('.qv-choices:not(.qv-choices--sent) [role="group"]');
  await expect.poll(() => group.evaluate((el) => el.contains(document.activeElement))).toBe(true);
  if (kind === 'choice') await page.keyboard.press('Enter');
  // The send button is the last control: mod+0 presses it (with nothing chosen it means "none").
  else await page.keyboard.press('Control+0');
}

describe('answering a task-based year in the chat', () => {
  const { newPage } = useBrowser();

  it('walks a new user through the intro, registration and every required task; the refund follows', async () => {
    const session = await createAnonymousSession();
    const page = await newPage();
    await storeSession(page, session);
    await page.goto('/');
    const email = `walk-${Date.now()}@example.test`;
    await page
      .getByRole('navigation', { name: 'Hauptnavigation' })
      .getByRole('button', { name: 'Steuererklärung' })
      .click();
    await page.waitForURL(/\/abschnitt\/intro$/);

    const checked = new Set<string>();
    let dateQuestions = 0;
    let usedDialog = false;
    let refund: number | undefined;
    for (let step = 0; step < 120; step++) {
      const kind = await openQuestion(page);
      if (kind === 'done') {
        const years = await api<{ years: YearRecord[] }>(session, 'v2/years');
        const year = years.years[0];
        const full = await api<{ year: YearRecord }>(session, `v2/years/${year.id}`);
        if (full.year.metadata?.readyForSubmission) {
          refund = full.year.refund;
          break;
        }
        await page.getByRole('button', { name: /Weiter zum nächsten Abschnitt/ }).click();
        continue;
      }
      const before = await page.locator('.qv-row--user').count();
      const question = await newestBotText(page);
      if (!checked.has(kind)) {
        // Every kind of widget passes the accessibility check, in the light and the dark theme.
        checked.add(kind);
        for (const colorScheme of ['dark', 'light'] as const) {
          await page.emulateMedia({ colorScheme });
          await settled(page);
          expect(await seriousAccessibilityViolations(page), `${kind} ${colorScheme}`).toEqual([]);
        }
      }
      if (kind === 'text') await answerText(page, email);
      else if (kind === 'date') await answerDate(page, dateQuestions++ === 0);
      else if (kind === 'search') {
        if (/Adresse|wohnst/i.test(question) && !usedDialog) {
          usedDialog = true;
          await keepScreenshot(page, 'address-question');
          await answerAddressByDialog(page);
        } else await answerSearch(page);
      } else if (kind === 'form') await answerForm(page);
      else await answerChoice(page, kind);
      await answered(page, before).catch(async (error: unknown) => {
        await keepScreenshot(page, `stuck-${kind}`);
        throw error;
      });
    }
    expect(refund).toBeDefined();
    // The refund shown follows the answers.
    await expect.poll(() => page.locator('.qv-pill[data-pill="refund"]').innerText()).toMatch(/€/);
    await keepScreenshot(page, 'ready');
    expect(usedDialog).toBe(true);
    expect([...checked].sort()).toEqual(['choice', 'date', 'form', 'multi', 'search', 'text']);
    expect(dateQuestions).toBeGreaterThan(1);
  }, 300_000);

  it('has no serious accessibility violations with an open question, light and dark', async () => {
    const session = await createAnonymousSession();
    const page = await newPage();
    await storeSession(page, session);
    await page.goto('/');
    await page
      .getByRole('navigation', { name: 'Hauptnavigation' })
      .getByRole('button', { name: 'Steuererklärung' })
      .click();
    await page.getByLabel('Deine Antwort', { exact: true }).waitFor();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.emulateMedia({ colorScheme: 'dark' });
    await expect.poll(() => page.evaluate(() => document.documentElement.getAttribute('data-mode'))).toBe('dark');
    await settled(page);
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await keepScreenshot(page, 'dark');
  });
});
