// A person fills the wage tax statement form of the work task from an exported statement: the upload in
// the form dialog fills and marks the lines, one is corrected by hand, the form is sent and the
// year's refund follows. The statement is drawn by the back end's fixture tool, not downloaded.
import { beforeAll, describe, expect, inject, it } from 'vitest';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { BACKEND_BINARY } from '../harness/backend';
import { ARTEFACTS, useBrowser, settled } from '../harness/browser';
import { seriousAccessibilityViolations } from '../harness/axe';
import { createAnonymousSession, storeSession, type StoredSession } from '../harness/session';

const FIXTURE_TOOL = path.join(path.dirname(BACKEND_BINARY), 'src/documents/tests/qv_statement_fixtures');

interface YearRecord {
  id: string;
  year: number;
  refund: number;
}

async function years(session: StoredSession): Promise<YearRecord[]> {
  const response = await fetch(`${inject('apiUrl')}/v2/years`, {
    headers: { Authorization: `Bearer ${session.accessToken}` },
  });
  return ((await response.json()) as { years: YearRecord[] }).years;
}

/** "45.678,9" as 45678.9. */
const euros = (text: string) => Number(text.replace(/\./g, '').replace(',', '.'));

/** Answers the work task's questions before the statement: a job title, then the first option. */
async function reachStatementForm(page: Page) {
  const card = page.locator('.qv-form-card');
  for (let step = 0; step < 10 && !(await card.count()); step++) {
    const choices = page.locator('.qv-choices:not(.qv-choices--sent) [role="group"]');
    const field = page.getByLabel('Deine Antwort', { exact: true });
    await expect
      .poll(async () => (await card.count()) + (await choices.count()) + (await field.count()), { timeout: 15_000 })
      .toBeGreaterThan(0);
    if (await card.count()) break;
    const before = await page.locator('.qv-row--user').count();
    if (await choices.count()) {
      await choices.getByRole('button').first().click();
    } else {
      await field.fill('Werkzeugmacherin');
      await page.keyboard.press('Enter');
    }
    await expect.poll(() => page.locator('.qv-row--user').count(), { timeout: 15_000 }).toBeGreaterThan(before);
  }
  await card.waitFor();
}

describe('the payslip form', () => {
  const { newPage } = useBrowser();
  let fixtures: string;

  beforeAll(() => {
    fixtures = mkdtempSync(path.join(tmpdir(), 'qv-e2e-statement-'));
  });

  it('fills from an uploaded statement, takes a correction and moves the refund', async () => {
    const session = await createAnonymousSession();
    const page = await newPage();
    await storeSession(page, session);
    await page.goto('/');
    await page
      .getByRole('navigation', { name: 'Hauptnavigation' })
      .getByRole('button', { name: 'Steuererklärung' })
      .click();
    await page.waitForURL(/\/abschnitt\/intro$/);
    // The route names the year by its number (or its id); the refund is read from that year's record.
    const param = new URL(page.url()).pathname.split('/')[2];
    const refundOfOpenYear = async () =>
      (await years(session)).find((record) => record.id === param || String(record.year) === param)?.refund;
    await page.goto(page.url().replace(/intro$/, 'work'));
    await reachStatementForm(page);
    const refundBefore = await refundOfOpenYear();
    expect(refundBefore).toBeTypeOf('number');

    await page.getByRole('button', { name: /Werte eingeben/ }).click();
    const dialog = page.getByRole('dialog');
    const upload = dialog.getByRole('region', { name: 'Bescheinigung hochladen' });
    await upload.waitFor();
    for (const colorScheme of ['dark', 'light'] as const) {
      await page.emulateMedia({ colorScheme });
      await settled(page);
      expect(await seriousAccessibilityViolations(page), colorScheme).toEqual([]);
    }
    mkdirSync(ARTEFACTS, { recursive: true });
    await page.screenshot({ path: path.join(ARTEFACTS, 'forms-upload.png') });

    // A statement of the year the form asks about.
    const year = /\d{4}/.exec(await dialog.getByRole('heading').first().innerText())?.[0] ?? '';
    execFileSync(FIXTURE_TOOL, [fixtures, year]);
    await dialog.locator('input[type="file"]').setInputFiles(path.join(fixtures, 'text.pdf'));
    await dialog.getByText('text.pdf').waitFor();
    await upload.getByRole('button', { name: 'Werte übernehmen' }).click();

    const amount = async (label: RegExp) => euros(await dialog.getByLabel(label).inputValue());
    await expect.poll(() => amount(/Bruttoarbeitslohn/), { timeout: 30_000 }).toBe(45678.9);
    expect(await amount(/Einbehaltene Lohnsteuer/)).toBe(7123);
    expect(await amount(/Arbeitnehmerbeiträge zur gesetzlichen Krankenversicherung/)).toBe(3700);
    expect(await dialog.locator('.qv-form__recognised').count()).toBeGreaterThanOrEqual(10);
    expect(await upload.count()).toBe(0);
    await page.screenshot({ path: path.join(ARTEFACTS, 'forms-filled.png') });
    await page.setViewportSize({ width: 390, height: 800 });
    await page.emulateMedia({ colorScheme: 'dark' });
    await settled(page);
    expect(await seriousAccessibilityViolations(page), 'filled, narrow and dark').toEqual([]);
    await page.screenshot({ path: path.join(ARTEFACTS, 'forms-filled-narrow-dark.png') });

    // The user corrects the withheld wage tax by hand.
    const wageTax = dialog.getByLabel(/Einbehaltene Lohnsteuer/);
    await wageTax.fill('6500');
    await dialog.getByRole('button', { name: 'Übernehmen' }).click();
    await expect.poll(() => dialog.count(), { timeout: 15_000 }).toBe(0);
    await expect.poll(() => page.locator('.qv-row--user').last().innerText(), { timeout: 15_000 }).toMatch(/6\.500/);

    // The refund now reckons with this wage and tax.
    await expect.poll(refundOfOpenYear, { timeout: 15_000 }).not.toBe(refundBefore);
  }, 120_000);
});
