// The task overview of a task-based year, in the built application against the real back end: a year
// with tasks in every state, the calculation behind its refund, finishing a task that leads on to the
// next one, and dropping a running edit from the status card.
import { beforeAll, beforeEach, describe, expect, inject, it } from 'vitest';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { ARTEFACTS, useBrowser, settled } from '../harness/browser';
import { seriousAccessibilityViolations } from '../harness/axe';
import { registeredAccount } from '../harness/accounts';
import { storeSession, type StoredSession } from '../harness/session';
import { api, setAnswers, setTaskStates } from '../harness/years';
import { registerChatClientActions } from '@quorvanta/feature/legacy-modern-bridge';
import { yearsSelectors } from '@quorvanta/feature/years';
import { answeredYear, configureClient } from '@quorvanta/feature/years/testing/realYear';

beforeAll(() => registerChatClientActions());
beforeEach(() => configureClient(inject('apiUrl')));

interface YearRecord {
  id: string;
  year: number;
  refund: number;
  metadata?: { nextTaskId?: string };
  tasks?: { id: string; title: string }[];
}

async function keepScreenshot(page: Page, name: string) {
  mkdirSync(ARTEFACTS, { recursive: true });
  await page.screenshot({ path: path.join(ARTEFACTS, `overview-${name}.png`), fullPage: true });
}

async function noViolationsInBothThemes(page: Page, name: string) {
  for (const colorScheme of ['light', 'dark'] as const) {
    await page.emulateMedia({ colorScheme });
    await expect.poll(() => page.evaluate(() => document.documentElement.getAttribute('data-mode'))).toBe(colorScheme);
    await settled(page);
    expect(await seriousAccessibilityViolations(page), `${name} ${colorScheme}`).toEqual([]);
    await keepScreenshot(page, `${name}-${colorScheme}`);
  }
  await page.emulateMedia({ colorScheme: 'light' });
}

/** The newest task-based year of a fresh account, with its task rows made by a first read. */
async function freshYear(session: StoredSession): Promise<YearRecord> {
  const { years } = await api<{ years: YearRecord[] }>(session, 'v2/years');
  const newest = years.filter((y) => y.year === Math.max(...years.map((x) => x.year)))[0];
  return (await api<{ year: YearRecord }>(session, `v2/years/${newest.id}`)).year;
}

/** A wage statement far enough for the engine to compute a refund. */
const WAGE = {
  'work.payslip1.line3': 42000,
  'work.payslip1.line4': 6100,
  'work.payslip1.line23a': 3900,
  'work.payslip1.line25': 3400,
};

const amountOf = (text: string) => Number(text.replace(/[^\d,]/g, '').replace(',', '.'));

describe('the task overview', () => {
  const { newPage } = useBrowser();

  it('shows every task in its section with its badge; done tasks needing an update stay in view', async () => {
    const account = await registeredAccount();
    const year = await freshYear(account.session);
    setTaskStates(year.id, {
      intro: { status: 'done' },
      personal: { status: 'done' },
      children: { status: 'done', needsRevalidation: true },
      work: { status: 'editing' },
    });
    const page = await newPage();
    await storeSession(page, account.session);
    await page.goto(`/jahr/${year.year}`);
    await page.getByRole('heading', { name: 'Deine Steuererklärung' }).waitFor();

    const sections = () =>
      page
        .locator('[data-section]')
        .evaluateAll((nodes) =>
          nodes.map((node) => [
            node.getAttribute('data-section'),
            [...node.querySelectorAll('[data-task-id]')].map(
              (card) => `${card.getAttribute('data-task-id')}:${card.getAttribute('data-badge')}`,
            ),
          ]),
        );
    expect(await sections()).toEqual([
      ['revalidation', ['children:revalidation']],
      ['wip', ['work:editing']],
      [
        'requiredAndRecommended',
        ['benefits:open', 'commute:open', 'homeoffice:open', 'expenses:open', 'insurance:open'],
      ],
      ['optional', ['burdens:open', 'donations:open']],
    ]);
    await expect.poll(() => page.getByText('Aktualisieren', { exact: true }).count()).toBe(1);
    await page.getByRole('button', { name: 'Alle anzeigen' }).click();
    await expect.poll(() => page.locator('[data-section="optional"] [data-task-id]').count()).toBe(3);
    await page.getByRole('button', { name: 'Weniger anzeigen' }).click();
    await expect.poll(() => page.locator('[data-section="optional"] [data-task-id]').count()).toBe(2);

    // The completed-tasks sheet holds the two done tasks.
    const sheet = page.getByRole('complementary', { name: 'Erledigte Aufgaben' });
    await expect.poll(() => sheet.locator('.qv-sheet__count').innerText()).toBe('2');
    await sheet.getByRole('button', { name: /Erledigte Aufgaben/ }).click();
    await expect
      .poll(() => sheet.locator('[data-task-id]').evaluateAll((n) => n.map((c) => c.getAttribute('data-task-id'))))
      .toEqual(['intro', 'personal']);
    await noViolationsInBothThemes(page, 'sections');
    await sheet.getByRole('button', { name: /Erledigte Aufgaben/ }).click();

    // An unsupported task moves to the work in progress, and the year says so instead of a refund.
    setTaskStates(year.id, { benefits: { status: 'unsupported' } });
    await page.reload();
    await page.locator('[data-task-id="benefits"][data-badge="unsupported"]').waitFor();
    expect(await page.locator('[data-section="wip"] [data-task-id]').count()).toBe(2);
    await page.getByText('Steuerfall wird leider nicht unterstützt').waitFor();
  });

  it('opens an open task through its introduction, and finishing it leads to the next task', async () => {
    const account = await registeredAccount();
    const year = await freshYear(account.session);
    setTaskStates(year.id, { intro: { status: 'done' }, personal: { status: 'done' } });
    setAnswers(year.id, 'work', WAGE);
    const page = await newPage();
    await storeSession(page, account.session);
    await page.goto(`/jahr/${year.year}`);
    await page.locator('[data-task-id="donations"]').click();
    const intro = page.getByRole('dialog', { name: 'Spenden' });
    await intro.getByText('Sticker erhalten').waitFor();
    await settled(page);
    await keepScreenshot(page, 'task-info');
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await intro.getByRole('button', { name: 'Mit Spenden starten' }).click();
    await page.waitForURL(/\/abschnitt\/donations$/);

    await page.locator('.qv-choices:not(.qv-choices--sent)').getByRole('button', { name: 'Nein' }).click();
    const next = (await api<{ year: YearRecord }>(account.session, `v2/years/${year.id}`)).year;
    const nextTask = next.tasks?.find((task) => task.id === next.metadata?.nextTaskId);
    expect(nextTask).toBeDefined();
    // The transition follows the final message and moves the route on behind its content.
    await page.getByText('Spenden geschafft').waitFor({ timeout: 10_000 });
    await page.waitForURL(new RegExp(`/abschnitt/${nextTask?.id}\\?coming_from=donations$`));
    await keepScreenshot(page, 'transition');
    await page.getByRole('button', { name: `Weiter mit ${nextTask?.title}` }).click();
    await expect.poll(() => page.locator('[data-transition]').getAttribute('data-transition')).toBe('waiting');

    // The answer recomputed the estimate from every answer so far: the overview shows the year's refund,
    // and the calculation arrives at the same amount.
    const refund = (await api<{ year: YearRecord }>(account.session, `v2/years/${year.id}`)).year.refund;
    expect(refund).not.toBe(0);
    await page.goto(`/jahr/${year.year}`);
    const card = page.locator('.qv-overview__refund');
    await expect
      .poll(async () => amountOf(await card.locator('.qv-refund__amount').innerText()))
      .toBe(Math.abs(refund));
    await card.click();
    const dialog = page.getByRole('dialog', { name: 'Übersicht deiner Steuern' });
    await dialog.locator('.qv-calc__row').first().waitFor();
    const last = dialog.locator('.qv-calc__row').last();
    expect(await last.innerText()).toMatch(refund < 0 ? /Nachzahlung/ : /Erstattung/);
    expect(amountOf(await last.locator('.qv-calc__amount').innerText())).toBe(Math.abs(refund));
    // A row with parts opens to them.
    const rows = await dialog.locator('.qv-calc__row').count();
    await dialog.locator('button.qv-calc__press[aria-expanded="false"]').first().click();
    await expect.poll(() => dialog.locator('.qv-calc__row').count()).toBeGreaterThan(rows);
    await noViolationsInBothThemes(page, 'calculation');
  });

  it('cancels a running edit from the status card: the task is as before', async () => {
    const { store, yearId } = await answeredYear();
    const { user, accessToken, refreshToken } = store.getState().user as {
      user: { id: string };
      accessToken: string;
      refreshToken: string;
    };
    const page = await newPage();
    await storeSession(page, { deviceId: `cancel-${Date.now()}`, userId: user.id, accessToken, refreshToken });
    const param = yearsSelectors.getYearParam(store.getState(), yearId);
    await page.goto(`/jahr/${param}/abschnitt/intro`);
    const chatTexts = () => page.locator('.qv-list .qv-bubble').allTextContents();
    await page.locator('.qv-row--user').first().waitFor();
    await settled(page);
    const before = await chatTexts();
    await noViolationsInBothThemes(page, 'task-header');

    // An edit the back end holds: a changed marital status asks new questions.
    const row = page.locator('.qv-row--user', { hasText: 'Ledig' }).last();
    await row.hover();
    await row.getByRole('button', { name: 'Aktionen zu dieser Antwort' }).click();
    await page.getByRole('menuitem', { name: 'Bearbeiten' }).click();
    await page
      .locator('.qv-choices:not(.qv-choices--sent)')
      .getByRole('button', { name: 'Verheiratet / eingetragene Lebenspartnerschaft' })
      .click();
    await page.locator('.qv-choices:not(.qv-choices--sent)').getByRole('button', { name: 'Ja' }).waitFor();

    await page.getByRole('banner').getByRole('button', { name: 'Zur Übersicht' }).click();
    const card = page.locator('.qv-status-card');
    await expect.poll(() => card.getAttribute('data-status')).toBe('edit');
    await noViolationsInBothThemes(page, 'status-card-edit');
    await card.getByRole('button', { name: 'Abbrechen' }).click();
    await expect.poll(() => card.getAttribute('data-status'), { timeout: 15_000 }).toBe('inProgress');

    await page.goto(`/jahr/${param}/abschnitt/intro`);
    await page.locator('.qv-row--user').first().waitFor();
    await expect.poll(() => chatTexts(), { timeout: 15_000 }).toEqual(before);
  });

  it('after a task that moves on to another year, the intro transition leads into that year by itself', async () => {
    const account = await registeredAccount();
    const { years } = await api<{ years: YearRecord[] }>(account.session, 'v2/years');
    const year = await freshYear(account.session);
    const other = years.find((y) => y.id !== year.id && y.year < year.year);
    expect(other).toBeDefined();
    setTaskStates(year.id, { intro: { status: 'done' }, personal: { status: 'done' } });
    const page = await newPage();
    await storeSession(page, account.session);
    // The content sends no such move yet (each year holds its own introduction): the real answer gets it
    // added, as the introduction of a year of its own would carry it.
    await page.route(/\/tasks\/donations\/messages\/[^/]+\/reply(\?|$)/, async (route) => {
      if (route.request().method() !== 'POST') return route.fallback();
      const response = await route.fetch();
      const body = (await response.json()) as { messages: unknown[] };
      body.messages.push({
        id: 'move-on',
        role: 'bot',
        timestamp: new Date().toISOString(),
        request: { type: 'action', actions: [{ type: 'client-change-bot', payload: { yearId: other?.id } }] },
      });
      await route.fulfill({ response, json: body });
    });
    // The other year is held back at first: the button waits for it instead of pressing itself.
    let release = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    await page.route(new RegExp(`/v2/years/${other?.id}(\\?|$)`), async (route) => {
      await held;
      await route.continue();
    });
    await page.goto(`/jahr/${year.year}/abschnitt/donations`);
    await page.locator('.qv-choices:not(.qv-choices--sent)').getByRole('button', { name: 'Nein' }).click();

    await page.getByText('Erfolgreich registriert!').waitFor({ timeout: 10_000 });
    const waiting = page.getByRole('button', { name: 'Mit Steuerjahr starten' });
    await expect.poll(() => waiting.getAttribute('aria-busy')).toBe('true');
    // Past its progress (axe waits for finite animations), it still waits for the year.
    await noViolationsInBothThemes(page, 'intro-transition');
    expect(await page.locator('.qv-transition').getAttribute('data-transition')).toBe('transition.waiting.user');

    release();
    // The year's introduction comes in by itself, behind the intro transition's button.
    await expect
      .poll(() => page.locator('.qv-transition').getAttribute('data-transition'), { timeout: 10_000 })
      .toBe('waiting');
    expect(page.url()).toMatch(new RegExp(`/jahr/${other?.year}/abschnitt/intro\\?coming_from=donations$`));
    await page.getByRole('banner').getByText("Los geht's").waitFor();
  });
});
