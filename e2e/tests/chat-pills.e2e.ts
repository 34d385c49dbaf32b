// The pills over a task's chat in the built application against the real back end: an answer that
// raises the refund previews the refund pill with the new amount, the preview closes by itself, and
// the opened pill passes the accessibility check in both themes. The year is prepared through the
// client's own operations up to the commute task, whose answers are given in the browser.
import { beforeAll, beforeEach, describe, expect, inject, it } from 'vitest';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { registerChatClientActions } from '@quorvanta/feature/legacy-modern-bridge';
import { fetchTaskMessages, yearsSelectors } from '@quorvanta/feature/years';
import { answeredYear, answerTask, configureClient } from '@quorvanta/feature/years/testing/realYear';
import { ARTEFACTS, useBrowser, settled } from '../harness/browser';
import { seriousAccessibilityViolations } from '../harness/axe';
import { storeSession } from '../harness/session';

beforeAll(() => registerChatClientActions());
beforeEach(() => configureClient(inject('apiUrl')));

interface PillMoment {
  state: string;
  text: string;
  at: number;
}

/** Records every form and text the refund pill takes, from the first load on. */
async function recordRefundPill(page: Page) {
  await page.addInitScript(() => {
    const log: { state: string; text: string; at: number }[] = [];
    (window as unknown as { refundPill: typeof log }).refundPill = log;
    const note = () => {
      const pill = document.querySelector<HTMLElement>('.qv-pill[data-pill="refund"]');
      const moment = { state: pill?.dataset.state ?? 'none', text: pill?.textContent ?? '', at: performance.now() };
      const last = log.at(-1);
      if (!last || last.state !== moment.state || last.text !== moment.text) log.push(moment);
    };
    new MutationObserver(note).observe(document, {
      subtree: true,
      childList: true,
      characterData: true,
      attributes: true,
      attributeFilter: ['data-state'],
    });
  });
  return () => page.evaluate(() => (window as unknown as { refundPill: PillMoment[] }).refundPill);
}

/** Answers the open question in the browser: a choice named `typed` (or its first), a field with `typed`. */
async function answer(page: Page, typed: string) {
  const before = await page.locator('.qv-row--user').count();
  const choices = page.locator('.qv-choices:not(.qv-choices--sent) [role="group"]');
  const field = page.getByLabel('Deine Antwort', { exact: true });
  await expect
    .poll(async () => (await choices.count()) + (await field.count()), { timeout: 15_000 })
    .toBeGreaterThan(0);
  if (await choices.count())
    await (
      typed ? choices.getByRole('button', { name: typed, exact: true }) : choices.getByRole('button').first()
    ).click();
  else {
    await field.fill(typed);
    await page.keyboard.press('Enter');
  }
  await expect.poll(() => page.locator('.qv-row--user').count(), { timeout: 15_000 }).toBeGreaterThan(before);
}

describe('the pills over a task', () => {
  const { newPage } = useBrowser();

  it('previews a raised refund with its new amount, closes the preview, and opens to its card', async () => {
    const { store, yearId } = await answeredYear();
    await fetchTaskMessages({ yearId, taskId: 'work' });
    await answerTask(store, yearId, 'work');
    const { user, accessToken, refreshToken } = store.getState().user as {
      user: { id: string };
      accessToken: string;
      refreshToken: string;
    };
    const page = await newPage();
    await storeSession(page, { deviceId: `pills-${Date.now()}`, userId: user.id, accessToken, refreshToken });
    const refundPill = await recordRefundPill(page);
    const param = yearsSelectors.getYearParam(store.getState(), yearId);
    await page.goto(`/jahr/${param}/abschnitt/commute`);
    await page.locator('.qv-row--bot').first().waitFor();

    // Yes, a workplace, a long way on many days: the commute lowers the tax.
    const previews = async () => (await refundPill()).filter((moment) => moment.state === 'preview');
    for (const typed of ['Ja', '10117', '60', '220', '', '']) {
      await answer(page, typed);
      const seen = await expect
        .poll(async () => (await previews()).length, { timeout: 4000 })
        .toBeGreaterThan(0)
        .then(
          () => true,
          () => false,
        );
      if (seen) break;
    }

    // The preview ends on the amount the back end now reckons, then returns to the short form.
    const response = await fetch(`${inject('apiUrl')}/v2/years/${yearId}`, {
      headers: { Authorization: `Bearer ${accessToken}` },
    });
    const { refund } = ((await response.json()) as { year: { refund: number } }).year;
    const amount = new Intl.NumberFormat('de-DE', { minimumFractionDigits: 2 }).format(Math.abs(refund));
    await expect.poll(async () => (await previews()).at(-1)?.text, { timeout: 5000 }).toContain(amount);
    await expect.poll(async () => (await refundPill()).at(-1)?.state, { timeout: 10_000 }).toBe('active');
    const log = await refundPill();
    const opened = log.findIndex((moment) => moment.state === 'preview');
    const closed = log.findIndex((moment, i) => i > opened && moment.state !== 'preview');
    expect(log[closed].at - log[opened].at).toBeGreaterThanOrEqual(2000);

    // Back in the task (its end may have led on to the next one), the pill opens to its card.
    await page.goto(`/jahr/${param}/abschnitt/commute`);
    await page.locator('.qv-pill[data-pill="refund"]').click();
    const card = page.locator('.qv-pill-card[data-pill="refund"]');
    await card.getByRole('button', { name: 'So berechnen wir dein Ergebnis' }).waitFor();
    mkdirSync(ARTEFACTS, { recursive: true });
    for (const colorScheme of ['light', 'dark'] as const) {
      await page.emulateMedia({ colorScheme });
      await settled(page);
      await page.screenshot({ path: path.join(ARTEFACTS, `chat-pills-refund-${colorScheme}.png`) });
      expect(await seriousAccessibilityViolations(page), colorScheme).toEqual([]);
    }
    await page.setViewportSize({ width: 390, height: 800 });
    await settled(page);
    await page.screenshot({ path: path.join(ARTEFACTS, 'chat-pills-refund-narrow.png') });
    // Keyboard: the close button takes the card away and the pill keeps its short form.
    await card.getByRole('button', { name: 'Schließen' }).focus();
    await page.keyboard.press('Enter');
    await expect.poll(() => card.count()).toBe(0);
  }, 120_000);
});
