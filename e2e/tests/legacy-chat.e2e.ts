// The header, menu and progress of a legacy year's chat, in the built application against the real
// back end: a registered account whose 2020 chat has its basics answered and stands in the personal
// details. The title and the menu before and after the year was sent, the progress overview and its
// way back to an earlier section, and the narrow layout.
import { describe, expect, inject, it } from 'vitest';
import type { Page } from 'playwright-core';
import { useBrowser, settled, lookInBothThemes } from '../harness/browser';
import { quoted, registeredAccount, sql } from '../harness/accounts';
import { storeSession, type StoredSession } from '../harness/session';
import { api } from '../harness/years';

const look = (page: Page, name: string) => lookInBothThemes(page, `legacy-chat-${name}`);

/** Answers of the basics (value, text of the bubble) by question; the chat then asks for the birthday. */
const ANSWERS: Record<string, [unknown, string]> = {
  'intro.marital': ['single', 'Ledig'],
  'intro.state': ['BE', 'Berlin'],
  'intro.church': [false, 'Nein'],
  'intro.incomes': [['none'], 'Keine'],
  'personal.firstName': ['Anna', 'Anna'],
  'personal.lastName': ['Schmidt', 'Schmidt'],
};

interface LegacyMessage {
  id: string;
  nodeId: string;
  request?: { responseId: string };
}

async function legacyYearId(session: StoredSession, year: number): Promise<string> {
  const { years } = await api<{ years: { id: string; year: number; legacy?: boolean }[] }>(
    session,
    'v2/years?include_variants=false',
  );
  const found = years.find((candidate) => candidate.year === year && candidate.legacy);
  if (!found) throw new Error(`no legacy year ${year}`);
  return found.id;
}

/** Answers the open questions over the version-1 chat route, as the client sends them. */
async function answerBasics(session: StoredSession, botId: string) {
  for (;;) {
    const { messages } = await api<{ messages: LegacyMessage[] }>(
      session,
      `messages?bot_id=${botId}&count=50&user_id=${session.userId}`,
    );
    const question = messages.at(-1)!;
    const answer = ANSWERS[question.nodeId];
    if (answer === undefined || !question.request) return;
    const [value, text] = answer;
    const response = await fetch(`${inject('apiUrl')}/chat`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${session.accessToken}`, 'Content-Type': 'application/json' },
      body: JSON.stringify({
        message: {
          id: crypto.randomUUID(),
          botId,
          from: session.userId,
          to: botId,
          response: { id: question.request.responseId, value },
          message: { type: 'text', text },
        },
      }),
    });
    if (!response.ok) throw new Error(`answer ${question.nodeId}: ${response.status} ${await response.text()}`);
  }
}

/** Finite animations and transitions have ended. */
const menuEntries = async (page: Page) => {
  await page.getByRole('button', { name: 'Menü des Chats' }).click();
  return page.getByRole('menu').getByRole('menuitem').allTextContents();
};

/** Whether the element's box lies inside the message list's visible part. */
const inView = (page: Page, selector: string) =>
  page.evaluate((target) => {
    const element = document.querySelector(target);
    const list = document.querySelector('.qv-list');
    if (!element || !list) return false;
    const box = element.getBoundingClientRect();
    const frame = list.getBoundingClientRect();
    return box.bottom > frame.top && box.top < frame.bottom;
  }, selector);

describe('the header, menu and progress of a legacy chat', () => {
  const { newPage } = useBrowser();

  async function openChat() {
    const account = await registeredAccount();
    const botId = await legacyYearId(account.session, 2020);
    await answerBasics(account.session, botId);
    const page = await newPage();
    await page.setViewportSize({ width: 1280, height: 560 });
    await storeSession(page, account.session);
    await page.goto('/steuerjahr/2020');
    await page.locator('.qv-row--user', { hasText: 'Schmidt' }).waitFor({ timeout: 20_000 });
    return { page, botId };
  }

  it('shows the refund title, the full menu and the sections, and goes back to the basics', async () => {
    const { page } = await openChat();
    const title = page.locator('.qv-chat__title');
    await expect.poll(() => title.innerText()).toMatch(/€ \[local\]\s+Rückerstattung 2020/);
    await title.getByRole('button').click();
    await page.getByRole('dialog').getByRole('button', { name: 'Schließen' }).click();
    await page.getByRole('dialog').waitFor({ state: 'detached' });

    expect(await menuEntries(page)).toEqual(['Berechnung', 'Zurücksetzen', 'Support fragen', 'Häufige Fragen']);
    await look(page, 'menu');
    await page.keyboard.press('Escape');

    const rail = page.getByRole('navigation', { name: 'Fortschritt' });
    const reachable = rail.locator('.qv-progress__target:not(:disabled)');
    expect(await reachable.evaluateAll((all) => all.map((segment) => segment.getAttribute('aria-label')))).toEqual([
      "Los geht's",
      'Persönliche Daten',
    ]);
    await look(page, 'rail');

    await rail.getByRole('button', { name: /^Fortschritt: \d+ %$/ }).click();
    const dialog = page.getByRole('dialog', { name: 'Fortschritt' });
    await dialog.getByText('Du befindest dich in der Aufgabe Persönliche Daten.', { exact: false }).waitFor();
    expect(
      await dialog
        .getByRole('button', { name: /Los geht's/ })
        .getByRole('img', { name: 'Erledigt' })
        .count(),
    ).toBe(1);
    await dialog.getByText('Häufige Fragen').first().waitFor();
    await look(page, 'overview');

    const firstMessage = '.qv-list [data-message-id^="0-"]';
    expect(await inView(page, firstMessage)).toBe(false);
    await dialog.getByRole('button', { name: /Los geht's/ }).click();
    await dialog.waitFor({ state: 'detached' });
    await expect.poll(() => inView(page, firstMessage), { timeout: 5000 }).toBe(true);
  });

  it('offers the tax office instead of a restart once the year is sent, and the overview on a narrow screen', async () => {
    const { page, botId } = await openChat();
    sql(
      `INSERT INTO interview_bot_states (year_id, status, submit_id, changed_ms) VALUES (${quoted(botId)}, 'sent', '', ${Date.now()});`,
    );
    await page.reload();
    await page.locator('.qv-row--user', { hasText: 'Schmidt' }).waitFor({ timeout: 20_000 });
    expect(await menuEntries(page)).toEqual([
      'Berechnung',
      'Finanzamt kontaktieren',
      'Support fragen',
      'Häufige Fragen',
    ]);
    await page.keyboard.press('Escape');

    await page.setViewportSize({ width: 390, height: 760 });
    await settled(page);
    expect(await page.getByRole('navigation', { name: 'Fortschritt' }).isVisible()).toBe(false);
    await page.getByRole('button', { name: 'Zurück' }).waitFor();
    await look(page, 'narrow');
    await page.locator('.qv-progress--horizontal').click();
    await page.getByRole('dialog', { name: 'Fortschritt' }).waitFor();
    await look(page, 'narrow-overview');
  });
});
