// The calculation of an answered year, in the built application against the real back end: a row that
// came from answers leads to the answer in its task's chat.
import { describe, expect, inject, it } from 'vitest';
import { useBrowser } from '../harness/browser';
import { registeredAccount } from '../harness/accounts';
import { storeSession } from '../harness/session';
import { api } from '../harness/years';
import { answerYearToReady } from '../harness/readyYear.mjs';

interface ChatMessage {
  id: string;
  role: string;
  nodeId: string;
}

describe('the calculation', () => {
  const { newPage } = useBrowser();

  it('opens the answer behind a row in the chat of its task', async () => {
    const account = await registeredAccount();
    const yearId = await answerYearToReady({
      apiUrl: inject('apiUrl'),
      accessToken: account.session.accessToken,
      email: account.email,
    });
    const { messages } = await api<{ messages: ChatMessage[] }>(
      account.session,
      `v2/years/${yearId}/tasks/work/messages`,
    );
    const wageAnswer = messages.findLast((m) => m.role === 'user' && m.nodeId === 'payslip1');
    expect(wageAnswer).toBeDefined();

    const page = await newPage();
    await storeSession(page, account.session);
    await page.goto('/jahr/2024');
    await page.locator('.qv-overview__refund').click();
    const dialog = page.getByRole('dialog', { name: 'Übersicht deiner Steuern' });
    await dialog.getByRole('button', { name: /Einkünfte aus nichtselbständiger Arbeit/ }).click();
    await dialog.getByRole('button', { name: 'Antwort zu Bruttoarbeitslohn im Chat öffnen' }).click();

    await page.waitForURL(/\/abschnitt\/work\?antwort=payslip1$/);
    const highlighted = page.locator('.qv-bubble--highlight');
    await highlighted.waitFor();
    expect(
      await highlighted.evaluate((bubble) => bubble.closest('[data-message-id]')?.getAttribute('data-message-id')),
    ).toBe(wageAnswer?.id);
    await expect.poll(() => highlighted.isVisible()).toBe(true);
  }, 120_000);
});
