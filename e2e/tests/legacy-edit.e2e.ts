// A person changes earlier answers of a legacy year (one long bot chat) in the built application against
// the real back end: an edit whose later answers are replayed unchanged, one whose change asks new
// questions, undoing a started edit, deleting an answer, resetting the year's chat from its menu, and
// changing a submitted year; then the year's links and the screens after an unfinished chat.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { useBrowser, lookInBothThemes } from '../harness/browser';
import { quoted, registeredAccount, sql } from '../harness/accounts';
import { storeSession } from '../harness/session';

const look = (page: Page, name: string) => lookInBothThemes(page, `legacy-edit-${name}`);

const MARRIED = 'Verheiratet / eingetragene Lebenspartnerschaft';

/** Finite animations and transitions have ended. */
const userTexts = (page: Page) => page.locator('.qv-row--user .qv-bubble').allTextContents();
// Text content, not rendered text: bubbles still sliding in render none.
const chatTexts = (page: Page) => page.locator('.qv-list .qv-bubble').allTextContents();
const answerRow = (page: Page, text: string) => page.locator('.qv-row--user', { hasText: text });
const openChoices = (page: Page) => page.locator('.qv-choices:not(.qv-choices--sent)');

async function answered(page: Page, before: number) {
  await expect.poll(() => page.locator('.qv-row--user').count(), { timeout: 15_000 }).toBeGreaterThan(before);
}

async function choose(page: Page, option: string) {
  const before = await page.locator('.qv-row--user').count();
  await openChoices(page).getByRole('button', { name: option, exact: true }).click();
  await answered(page, before);
}

async function type(page: Page, text: string) {
  const before = await page.locator('.qv-row--user').count();
  const field = page.getByLabel('Deine Antwort', { exact: true });
  await field.fill(text);
  await page.keyboard.press('Enter');
  await answered(page, before);
}

async function openMenuOf(page: Page, text: string) {
  const row = answerRow(page, text).last();
  await row.hover();
  await row.getByRole('button', { name: 'Aktionen zu dieser Antwort' }).click();
}

/** Starts editing an answer and waits until it has moved out of the chat. */
async function startEdit(page: Page, text: string, confirmation?: (page: Page) => Promise<void>) {
  const before = await page.locator('.qv-row--user').count();
  await openMenuOf(page, text);
  await page.getByRole('menuitem', { name: 'Bearbeiten' }).click();
  await confirmation?.(page);
  await page.locator('.qv-edit-bar').waitFor();
  await expect.poll(() => page.locator('.qv-row--user').count()).toBeLessThan(before);
}

/** Marks the 2019 year of the account as sent, as the submission would; answers its id. */
function submit(userId: string): string {
  const botId = sql(`SELECT id FROM interview_years WHERE user_id = ${quoted(userId)} AND year = 2019;`).trim();
  sql(
    'INSERT INTO interview_bot_states (year_id, status, submit_id, changed_ms) ' +
      `VALUES (${quoted(botId)}, 'sent', 's1', 1);`,
  );
  return botId;
}

/** A signed-in browser on the 2019 chat, answered from the marital status to the last name. */
async function answeredChat(newPage: () => Promise<Page>) {
  const account = await registeredAccount();
  const page = await newPage();
  await storeSession(page, account.session);
  await page.goto('/steuerjahr/2019');
  await choose(page, 'Ledig');
  await choose(page, 'Berlin');
  await choose(page, 'Nein');
  await choose(page, 'Nein, nur Arbeitslohn');
  await type(page, 'Erika');
  await type(page, 'Muster');
  await page.locator('.qv-input-bar').waitFor();
  await expect.poll(async () => (await chatTexts(page)).at(-1)).toBe('Wann bist du geboren?');
  return { page, account };
}

describe('changing earlier answers of a legacy year', () => {
  const { newPage } = useBrowser();

  it('changes the state in the middle: the later answers are replayed unchanged', async () => {
    const { page } = await answeredChat(newPage);
    const before = await userTexts(page);
    await startEdit(page, 'Berlin');
    await openChoices(page).getByRole('button', { name: 'Bayern', exact: true }).waitFor();
    await look(page, 'edit-start');
    await choose(page, 'Bayern');
    const after = before.map((text) => text.replace('Berlin', 'Bayern'));
    await expect.poll(() => userTexts(page), { timeout: 15_000 }).toEqual(after);
    await expect.poll(() => page.locator('.qv-edit-bar').count()).toBe(0);
    await expect.poll(() => page.locator('.qv-row--edit').count()).toBe(0);
    await page.locator('.qv-input-bar .qv-date').waitFor();
    await page.reload();
    await expect.poll(() => userTexts(page), { timeout: 15_000 }).toEqual(after);
  });

  it('changes the marital status: the questions of a couple are asked anew', async () => {
    const { page } = await answeredChat(newPage);
    await startEdit(page, 'Ledig');
    await choose(page, MARRIED);
    // Asked anew: the joint filing, then (after the kept state and church) the partner's church.
    await openChoices(page).getByRole('button', { name: 'Ja', exact: true }).waitFor();
    await page.locator('.qv-edit-bar').waitFor();
    await look(page, 'edit-new-question');
    await choose(page, 'Ja');
    await expect.poll(() => page.locator('.qv-list').innerText()).toContain('Und dein Ehepartner');
    await choose(page, 'Nein');
    const after = [MARRIED, 'Ja', 'Berlin', 'Nein', 'Nein', 'Nein, nur Arbeitslohn', 'Erika', 'Muster'].map(
      (text) => `Deine Antwort: ${text}`,
    );
    await expect.poll(() => userTexts(page), { timeout: 15_000 }).toEqual(after);
    await expect.poll(() => page.locator('.qv-edit-bar').count()).toBe(0);
    await page.locator('.qv-input-bar .qv-date').waitFor();
    // The edit is over: no message keeps its edit mark.
    await expect.poll(() => page.locator('.qv-row--edit').count()).toBe(0);
    await look(page, 'edit-done');
    await page.reload();
    await expect.poll(() => userTexts(page), { timeout: 15_000 }).toEqual(after);
  });

  it('changes the last answer: its old text is offered and the edit ends with the reply', async () => {
    const { page } = await answeredChat(newPage);
    const before = await userTexts(page);
    await startEdit(page, 'Muster');
    const field = page.getByLabel('Deine Antwort', { exact: true });
    await expect.poll(() => field.inputValue()).toBe('Muster');
    await type(page, 'Schmidt');
    await expect
      .poll(() => userTexts(page), { timeout: 15_000 })
      .toEqual([...before.slice(0, -1), 'Deine Antwort: Schmidt']);
    await expect.poll(() => page.locator('.qv-row--edit').count()).toBe(0);
    await page.locator('.qv-input-bar .qv-date').waitFor();
  });

  it('an edit in a chat loaded only by its newest page holds after a reload', async () => {
    const { page } = await answeredChat(newPage);
    await page.getByLabel('Datum Tag').fill('14');
    await page.getByLabel('Datum Monat').fill('03');
    await page.getByLabel('Datum Jahr').fill('1988');
    const answers = await page.locator('.qv-row--user').count();
    await page.keyboard.press('Enter');
    await answered(page, answers);
    await type(page, '86095742719');
    await page.reload();
    // Bubbles still revealing have no text yet.
    await expect.poll(async () => (await chatTexts(page)).at(-1), { timeout: 15_000 }).toBe('Wo wohnst du heute?');
    const loaded = await chatTexts(page);
    expect(loaded).not.toContain('');
    // A page of 20 messages: the chat's greeting is not loaded.
    expect(loaded[0]).not.toContain('Hallo');
    await startEdit(page, 'Erika');
    await type(page, 'Erik');
    const after = loaded.map((text) => text.replace('Erika', 'Erik'));
    await expect.poll(() => chatTexts(page), { timeout: 15_000 }).toEqual(after);
    await expect.poll(() => page.locator('.qv-row--edit').count()).toBe(0);
    await page.reload();
    await answerRow(page, 'Erik').waitFor();
    await expect.poll(() => chatTexts(page), { timeout: 15_000 }).toEqual(after);
  });

  it('undoes a started edit: the chat is exactly as before', async () => {
    const { page } = await answeredChat(newPage);
    const before = await chatTexts(page);
    await startEdit(page, 'Berlin');
    await page.locator('.qv-edit-bar').getByRole('button', { name: 'Abbrechen' }).click();
    await expect.poll(() => page.locator('.qv-edit-bar').count(), { timeout: 15_000 }).toBe(0);
    await expect.poll(() => chatTexts(page)).toEqual(before);
    await page.locator('.qv-input-bar .qv-date').waitFor();
  });

  it('deletes an earlier answer after asking: the chat ends at its question with the old answer filled in', async () => {
    const { page } = await answeredChat(newPage);
    const before = await userTexts(page);
    await openMenuOf(page, 'Erika');
    await page.getByRole('menuitem', { name: 'Löschen' }).click();
    await look(page, 'delete-confirmation');
    await page.getByRole('button', { name: 'Bis hierhin zurück' }).click();
    await expect.poll(() => userTexts(page), { timeout: 15_000 }).toEqual(before.slice(0, 4));
    await expect.poll(() => page.getByLabel('Deine Antwort', { exact: true }).inputValue()).toBe('Erika');
    await page.reload();
    await expect.poll(() => userTexts(page), { timeout: 15_000 }).toEqual(before.slice(0, 4));
  });

  it('takes the last answer back with the undo key after asking', async () => {
    const { page } = await answeredChat(newPage);
    const before = await userTexts(page);
    // Outside a text field, where the key is the field's own undo.
    await answerRow(page, 'Muster').getByRole('button', { name: 'Aktionen zu dieser Antwort' }).focus();
    await page.keyboard.press('Control+z');
    await page.getByRole('alertdialog').getByRole('button', { name: 'Löschen', exact: true }).click();
    await expect.poll(() => userTexts(page), { timeout: 15_000 }).toEqual(before.slice(0, -1));
    await expect.poll(() => page.getByLabel('Deine Antwort', { exact: true }).inputValue()).toBe('Muster');
  });

  it('an answer deleted in another window: deleting it again loads the chat as it now is', async () => {
    const { page, account } = await answeredChat(newPage);
    const other = await newPage('other');
    await storeSession(other, account.session);
    await other.goto('/steuerjahr/2019');
    await answerRow(other, 'Muster').waitFor();
    const before = await userTexts(page);
    await openMenuOf(page, 'Muster');
    await page.getByRole('menuitem', { name: 'Löschen' }).click();
    await expect.poll(() => userTexts(page), { timeout: 15_000 }).toEqual(before.slice(0, -1));
    await openMenuOf(other, 'Muster');
    await other.getByRole('menuitem', { name: 'Löschen' }).click();
    await expect.poll(() => userTexts(other), { timeout: 15_000 }).toEqual(before.slice(0, -1));
    await expect.poll(() => other.getByLabel('Deine Antwort', { exact: true }).count()).toBe(1);
  });

  it('an answer given in a window that missed a deletion: the window says so and loads the chat anew', async () => {
    const { page, account } = await answeredChat(newPage);
    const other = await newPage('other');
    await storeSession(other, account.session);
    await other.goto('/steuerjahr/2019');
    await answerRow(other, 'Muster').waitFor();
    const before = await userTexts(page);
    await openMenuOf(page, 'Muster');
    await page.getByRole('menuitem', { name: 'Löschen' }).click();
    await expect.poll(() => userTexts(page), { timeout: 15_000 }).toEqual(before.slice(0, -1));
    await other.getByLabel('Datum Tag').fill('14');
    await other.getByLabel('Datum Monat').fill('03');
    await other.getByLabel('Datum Jahr').fill('1988');
    await other.keyboard.press('Enter');
    await other.getByText('Chat ist nicht aktuell').waitFor();
    await look(other, 'out-of-sync');
    await expect.poll(() => userTexts(other), { timeout: 15_000 }).toEqual(before.slice(0, -1));
  });

  it('resets the year’s chat from its menu after asking', async () => {
    const { page } = await answeredChat(newPage);
    await page.getByRole('button', { name: 'Menü des Chats' }).click();
    await page.getByRole('menuitem', { name: 'Zurücksetzen' }).click();
    await look(page, 'restart-confirmation');
    await page.getByRole('button', { name: 'Ja, zurücksetzen' }).click();
    await expect.poll(() => page.locator('.qv-row--user').count(), { timeout: 15_000 }).toBe(0);
    await choose(page, 'Ledig');
    await page.reload();
    await expect.poll(() => userTexts(page), { timeout: 15_000 }).toEqual(['Deine Antwort: Ledig']);
  });

  it('a submitted year: an edit asks first and puts the year back into editing', async () => {
    const { page, account } = await answeredChat(newPage);
    const botId = submit(account.id);
    await page.reload();
    await answerRow(page, 'Berlin').waitFor();
    await startEdit(page, 'Berlin', async () => {
      await look(page, 'edit-submitted-confirmation');
      await page.getByRole('button', { name: 'Trotzdem bearbeiten' }).click();
    });
    await choose(page, 'Bayern');
    await expect.poll(() => page.locator('.qv-edit-bar').count(), { timeout: 15_000 }).toBe(0);
    expect(sql(`SELECT count(*) FROM interview_bot_states WHERE year_id = ${quoted(botId)};`).trim()).toBe('0');
  });

  it('a submitted year: deleting an answer asks first and puts the year back into editing', async () => {
    const { page, account } = await answeredChat(newPage);
    const botId = submit(account.id);
    await page.reload();
    await answerRow(page, 'Muster').waitFor();
    const before = await userTexts(page);
    await openMenuOf(page, 'Muster');
    await page.getByRole('menuitem', { name: 'Löschen' }).click();
    await page.getByRole('button', { name: 'Trotzdem löschen' }).click();
    await expect.poll(() => userTexts(page), { timeout: 15_000 }).toEqual(before.slice(0, -1));
    expect(sql(`SELECT count(*) FROM interview_bot_states WHERE year_id = ${quoted(botId)};`).trim()).toBe('0');
  });
});

describe('the routes of a legacy year in progress', () => {
  const { newPage } = useBrowser();

  it('a link to the year opens its chat, and the screens after the chat lead back to it', async () => {
    const account = await registeredAccount();
    const page = await newPage();
    await storeSession(page, account.session);
    await page.goto('/steuerjahr/2019');
    await choose(page, 'Ledig');
    const botId = sql(`SELECT id FROM interview_years WHERE user_id = ${quoted(account.id)} AND year = 2019;`).trim();
    await page.goto(`/weiterleitung/jahr/${botId}`);
    await page.waitForURL((url) => url.pathname === '/steuerjahr/2019');
    await expect.poll(() => userTexts(page), { timeout: 15_000 }).toEqual(['Deine Antwort: Ledig']);
    for (const screen of ['abschluss', 'vorschau']) {
      await page.goto(`/steuerjahr/2019/${screen}`);
      await page.waitForURL((url) => url.pathname === '/steuerjahr/2019');
    }
    await openChoices(page).getByRole('button', { name: 'Berlin', exact: true }).waitFor();
  });
});
