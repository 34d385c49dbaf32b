import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { useBrowser } from '../harness/browser';

// Two windows of the web application in one browser profile, joined by the "quorvanta" channel.
describe('windows follow each other', () => {
  const { newPage } = useBrowser();

  async function twoWindows(): Promise<[Page, Page]> {
    const first = await newPage('first');
    await first.goto('/');
    await first.getByRole('heading', { name: 'Quorvanta' }).waitFor();
    const second = await first.context().newPage();
    await second.goto('/');
    await second.getByRole('heading', { name: 'Quorvanta' }).waitFor();
    return [first, second];
  }

  /** Marks the page so a reload can be told apart from staying put. */
  async function markLoaded(page: Page) {
    await page.evaluate(() => Object.assign(window, { qvMarker: true }));
  }

  async function reloaded(page: Page) {
    await page.waitForFunction(() => !('qvMarker' in window) && document.readyState === 'complete');
  }

  async function post(page: Page, message: unknown) {
    await page.evaluate((data) => {
      const channel = new BroadcastChannel('quorvanta');
      channel.postMessage(data);
      channel.close();
    }, message);
  }

  it('a sign-in in one window stores the tokens in the other and reloads it', async () => {
    const [first, second] = await twoWindows();
    await markLoaded(second);
    await post(first, { type: 'login', data: { username: 'access-e2e', password: 'refresh-e2e', type: 'oAuth2' } });
    await reloaded(second);
    // The web build keeps tokens for the session unless "stay logged in" was chosen.
    const stored = await second.evaluate(() => window.sessionStorage.getItem('oAuth2'));
    expect(JSON.parse(stored ?? 'null')).toEqual({ username: 'access-e2e', password: 'refresh-e2e' });
  });

  it('a sign-out in one window reloads the other', async () => {
    const [first, second] = await twoWindows();
    await markLoaded(second);
    await post(first, { type: 'logout' });
    await reloaded(second);
  });

  it('another open window answers a ping', async () => {
    const [first] = await twoWindows();
    const answer = await first.evaluate(
      () =>
        new Promise<unknown>((resolve) => {
          const channel = new BroadcastChannel('quorvanta');
          channel.onmessage = (event) => {
            channel.close();
            resolve(event.data);
          };
          channel.postMessage({ type: 'ping' });
          setTimeout(() => resolve('no answer'), 2_000);
        }),
    );
    expect(answer).toBe('pong');
  });
});
