// A person changes earlier answers of a task-based year in the built application against the real
// back end: editing an answer whose later answers stay, one whose change asks new questions (and sends
// a dependent task back for another look), aborting an edit, deleting an answer in the edit and
// restarting a task. The year is answered beforehand through the client's own operations.
import { beforeAll, beforeEach, describe, expect, inject, it } from 'vitest';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { registerChatClientActions } from '@quorvanta/feature/legacy-modern-bridge';
import { yearsSelectors } from '@quorvanta/feature/years';
import { answeredYear, configureClient } from '@quorvanta/feature/years/testing/realYear';
import { ARTEFACTS, useBrowser, settled, lookInBothThemes } from '../harness/browser';
import { storeSession } from '../harness/session';

const MARRIED = 'Verheiratet / eingetragene Lebenspartnerschaft';

beforeAll(() => registerChatClientActions());
beforeEach(() => configureClient(inject('apiUrl')));

/** Finite animations and transitions have ended. */
async function look(page: Page, name: string) {
  await lookInBothThemes(page, `chat-edit-${name}`);
  const wide = page.viewportSize();
  await page.setViewportSize({ width: 390, height: 800 });
  await settled(page);
  await page.screenshot({ path: path.join(ARTEFACTS, `chat-edit-${name}-narrow.png`) });
  if (wide) await page.setViewportSize(wide);
}

/** A browser signed in to a year whose intro (single) and personal data are answered, on one task. */
async function openTask(newPage: () => Promise<Page>, taskId: string) {
  const { store, yearId } = await answeredYear();
  const { user } = store.getState().user as { user: { id: string }; accessToken: string; refreshToken: string };
  const { accessToken, refreshToken } = store.getState().user as { accessToken: string; refreshToken: string };
  const page = await newPage();
  await storeSession(page, { deviceId: `edit-${Date.now()}`, userId: user.id, accessToken, refreshToken });
  const param = yearsSelectors.getYearParam(store.getState(), yearId);
  await page.goto(`/jahr/${param}/abschnitt/${taskId}`);
  await page.locator('.qv-row--user').first().waitFor();
  return { page, param };
}

// A task in edit mode shows the edit pill over its chat.
const editPill = (page: Page) => page.locator('.qv-pill[data-pill="edit"]');
const answerRow = (page: Page, text: string) => page.locator('.qv-row--user', { hasText: text });
const userTexts = (page: Page) => page.locator('.qv-row--user .qv-bubble').allTextContents();
// Text content, not rendered text: bubbles still sliding in render none.
const chatTexts = (page: Page) => page.locator('.qv-list .qv-bubble').allTextContents();

async function openMenuOf(page: Page, text: string) {
  const row = answerRow(page, text).last();
  await row.hover();
  await row.getByRole('button', { name: 'Aktionen zu dieser Antwort' }).click();
}

async function startEdit(page: Page, text: string) {
  await openMenuOf(page, text);
  await page.getByRole('menuitem', { name: 'Bearbeiten' }).click();
  await editPill(page).waitFor();
}

/** Chooses the option of the open choice question and waits until the answer is in the chat. */
async function choose(page: Page, option: string) {
  const answered = await page.locator('.qv-row--user').count();
  await page.locator('.qv-choices:not(.qv-choices--sent)').getByRole('button', { name: option }).click();
  await expect.poll(() => page.locator('.qv-row--user').count(), { timeout: 15_000 }).toBeGreaterThan(answered);
}

describe('changing earlier answers of a task', () => {
  const { newPage } = useBrowser();

  it('edits a name in the middle of a task: the later answers stay and the edit ends with the reply', async () => {
    const { page } = await openTask(newPage, 'personal');
    const before = await userTexts(page);
    const lastName = before[1].replace(/^Deine Antwort:\s*/, '');
    await startEdit(page, lastName);
    await look(page, 'edit-pill');
    const field = page.getByLabel('Deine Antwort', { exact: true });
    await expect.poll(() => field.inputValue()).toBe(lastName);
    await field.fill('Neumann');
    await page.keyboard.press('Enter');
    await expect.poll(() => editPill(page).count(), { timeout: 15_000 }).toBe(0);
    await expect
      .poll(() => userTexts(page), { timeout: 15_000 })
      .toEqual(before.map((text, i) => (i === 1 ? text.replace(lastName, 'Neumann') : text)));
  });

  it('changes the marital status: new questions are asked and the personal data need another look', async () => {
    const { page } = await openTask(newPage, 'intro');
    await startEdit(page, 'Ledig');
    await choose(page, MARRIED);
    // Asked anew: the joint filing, then the partner's church membership.
    await page.locator('.qv-choices:not(.qv-choices--sent)').getByRole('button', { name: 'Ja' }).waitFor();
    await look(page, 'server-edit');
    await choose(page, 'Ja');
    await choose(page, 'Nein');
    const notice = page.getByText('Abhängigkeiten entdeckt');
    await notice.waitFor({ timeout: 15_000 });
    await look(page, 'revalidation-notice');
    await page.getByRole('button', { name: 'Zur Übersicht' }).last().click();
    await page.waitForURL(/\/jahr\/[^/]+$/);
    await page.getByRole('button', { name: 'Persönliche Daten' }).first().click();
    await page.getByRole('banner').getByText('Aktualisierung notwendig').waitFor();
    await look(page, 'revalidation-mark');
  });

  it('aborts a started edit after asking, and the task is exactly as before', async () => {
    const { page } = await openTask(newPage, 'intro');
    // The bubbles' Markdown renders a moment after the rows appear.
    await expect.poll(async () => (await chatTexts(page)).every(Boolean), { timeout: 15_000 }).toBe(true);
    const before = await chatTexts(page);
    await startEdit(page, 'Ledig');
    await choose(page, MARRIED);
    await page.locator('.qv-choices:not(.qv-choices--sent)').getByRole('button', { name: 'Ja' }).waitFor();
    await editPill(page).click();
    await page.locator('.qv-pill-card').getByRole('button', { name: 'Abbrechen' }).click();
    await page.getByRole('button', { name: 'Ja, abbrechen' }).click();
    await expect.poll(() => editPill(page).count(), { timeout: 15_000 }).toBe(0);
    await expect.poll(() => chatTexts(page), { timeout: 15_000 }).toEqual(before);
  });

  it('deletes an answer given during an edit: its question comes back', async () => {
    const { page } = await openTask(newPage, 'intro');
    await startEdit(page, 'Ledig');
    await choose(page, MARRIED);
    await choose(page, 'Ja');
    const answered = await page.locator('.qv-row--user').count();
    await openMenuOf(page, 'Ja');
    await page.getByRole('menuitem', { name: 'Löschen' }).click();
    await expect.poll(() => page.locator('.qv-row--user').count(), { timeout: 15_000 }).toBe(answered - 1);
    await page.locator('.qv-choices:not(.qv-choices--sent)').getByRole('button', { name: 'Ja' }).waitFor();
  });

  it('restarts a task from the chat menu after asking', async () => {
    const { page } = await openTask(newPage, 'personal');
    await page.getByRole('button', { name: 'Menü des Chats' }).click();
    await page.getByRole('menuitem', { name: 'Zurücksetzen' }).click();
    await look(page, 'restart-confirmation');
    await page.getByRole('button', { name: 'Ja, zurücksetzen' }).click();
    await expect.poll(() => page.locator('.qv-row--user').count(), { timeout: 15_000 }).toBe(0);
    await page.getByLabel('Deine Antwort', { exact: true }).waitFor();
  });
});
