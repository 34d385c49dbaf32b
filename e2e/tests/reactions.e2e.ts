// Batch and data reactions in a real task chat. The back end asks them only once pre-filled data exists,
// so the task's message list and the reply are answered here with fixture messages; the rest of the
// application (session, years, navigation) is the real back end's. Screenshots and axe in both themes,
// wide and narrow, German and English.
import { describe, expect, inject, it } from 'vitest';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Page, Route } from 'playwright-core';
import type { MessageOfTask } from '@quorvanta/feature/chat';
import {
  batchAnswer,
  batchQuestion,
  taskMessage,
  vastAnswer,
  vastQuestion,
} from '@quorvanta/feature/years/testing/fixtures';
import { ARTEFACTS, useBrowser, settled } from '../harness/browser';
import { seriousAccessibilityViolations } from '../harness/axe';
import { createAnonymousSession, storeSession } from '../harness/session';

const LAYOUTS = [
  ['wide', { width: 1280, height: 900 }],
  ['narrow', { width: 390, height: 844 }],
] as const;

/** Screenshots in both themes and layouts, each checked by axe. */
async function checkLooks(page: Page, name: string) {
  mkdirSync(ARTEFACTS, { recursive: true });
  for (const [layout, size] of LAYOUTS)
    for (const colorScheme of ['light', 'dark'] as const) {
      await page.setViewportSize(size);
      await page.emulateMedia({ colorScheme });
      await settled(page);
      expect(await seriousAccessibilityViolations(page), `${name} ${layout} ${colorScheme}`).toEqual([]);
      await page.screenshot({ path: path.join(ARTEFACTS, `reactions-${name}-${layout}-${colorScheme}.png`) });
    }
  await page.setViewportSize(LAYOUTS[0][1]);
}

/** Serves `history` as the task's messages; each reply is recorded and answered with its echo and a thank-you. */
async function scriptTask(page: Page, history: MessageOfTask[]): Promise<MessageOfTask[]> {
  const replies: MessageOfTask[] = [];
  const json = (route: Route, body: unknown) =>
    route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(body) });
  await page.route(/\/v2\/years\/[^/]+\/tasks\/[^/]+\/messages(\?.*)?$/, (route) =>
    route.request().method() === 'GET' ? json(route, { messages: history, refund: 0, progress: 0 }) : route.fallback(),
  );
  await page.route(/\/v2\/years\/[^/]+\/tasks\/[^/]+\/messages\/[^/]+\/reply(\?.*)?$/, (route) => {
    const answer = (route.request().postDataJSON() as { message: MessageOfTask }).message;
    replies.push(answer);
    return json(route, { messages: [answer, taskMessage('thanks', { message: { type: 'text', text: 'Danke!' } })] });
  });
  return replies;
}

async function openTaskChat(page: Page) {
  await page.goto('/');
  await page
    .getByRole('navigation', { name: /Hauptnavigation|Main navigation/ })
    .getByRole('button', { name: /Steuererklärung|Tax return/ })
    .click();
  await page.waitForURL(/\/abschnitt\/intro$/);
}

describe('reactions in the chat', () => {
  const { newPage } = useBrowser();

  it('accepts retrieved data by keyboard, after looking at its details and the refusal warning', async () => {
    const page = await newPage();
    await storeSession(page, await createAnonymousSession());
    const replies = await scriptTask(page, [
      taskMessage('hello', { message: { type: 'text', text: 'Wir haben Daten vom Finanzamt abgerufen.' } }),
      batchQuestion('b'),
      batchAnswer('ba', 'accepted'),
      vastQuestion('v1', { partner: true }),
      vastAnswer('v1a', 'denied', { partner: true }),
      vastQuestion('v2'),
    ]);
    await openTaskChat(page);
    const decision = page.getByRole('group', { name: 'Deine Entscheidung' });
    await decision.waitFor();
    await checkLooks(page, 'data-open');

    // The check has the focus; the arrow leads to the details.
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Enter');
    const details = page.getByRole('dialog', { name: 'Muster Maschinenbau GmbH' });
    await details.waitFor();
    await checkLooks(page, 'data-details');
    await details.getByRole('button', { name: 'Nicht übernehmen' }).click();
    const warning = page.getByRole('alertdialog', { name: 'Dokument nicht übernehmen' });
    await warning.waitFor();
    await checkLooks(page, 'data-refuse-warning');
    await page.keyboard.press('Escape');
    await expect.poll(() => warning.count()).toBe(0);
    expect(replies).toEqual([]);

    await decision.getByRole('button', { name: 'Übernehmen' }).focus();
    await page.keyboard.press('Enter');
    await page.getByText('Danke!', { exact: true }).waitFor();
    expect(replies).toEqual([
      expect.objectContaining({
        role: 'user',
        response: { value: 'accept' },
        message: expect.objectContaining({ type: 'multipleChoice', text: 'Übernehmen', reaction: 'accepted' }),
      }),
    ]);
    await page.getByRole('button', { name: 'Übernommen – Details anzeigen', exact: true }).waitFor();
    await checkLooks(page, 'data-answered');
  }, 180_000);

  it('answers a batch in English with the mouse', async () => {
    const page = await newPage();
    const session = await createAnonymousSession();
    // The account's language is taken over when the user record loads.
    const language = await fetch(`${inject('apiUrl')}/users/${session.userId}/language`, {
      method: 'PATCH',
      headers: { Authorization: `Bearer ${session.accessToken}`, 'Content-Type': 'application/json' },
      body: JSON.stringify({ language: 'en' }),
    });
    expect(language.ok).toBe(true);
    await storeSession(page, session);
    const replies = await scriptTask(page, [
      taskMessage('hello', { message: { type: 'text', text: 'Wir haben Daten vom Finanzamt abgerufen.' } }),
      batchQuestion('b'),
    ]);
    await openTaskChat(page);
    await page.getByRole('group', { name: 'Your reaction' }).waitFor();
    await checkLooks(page, 'batch-open-en');
    await page.getByRole('button', { name: 'No, that’s wrong' }).click();
    await page.getByText('Danke!', { exact: true }).waitFor();
    expect(replies).toEqual([
      expect.objectContaining({ response: { value: 'denied' }, message: { type: 'batch', reaction: 'denied' } }),
    ]);
    await page.getByRole('img', { name: 'Your answer: no, that’s wrong' }).waitFor();
    await checkLooks(page, 'batch-answered-en');
  }, 180_000);
});
