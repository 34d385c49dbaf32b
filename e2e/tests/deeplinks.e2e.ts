import { describe, expect, it } from 'vitest';
import { useBrowser } from '../harness/browser';

describe('deep links opened in the browser', () => {
  const { newPage } = useBrowser();

  it('a developer link switches the feature on and continues on the start page', async () => {
    const page = await newPage();
    await page.goto('/debug/feature/aiCompanion/on');
    await expect
      .poll(() => page.evaluate(() => JSON.parse(localStorage.getItem('featureFlags') ?? '{}').aiCompanion))
      .toBe(true);
    // The start page sends a visitor without an account on to the welcome screen.
    await expect.poll(() => new URL(page.url()).pathname).toBe('/willkommen');
  });

  it('a link that needs an account waits: the not-found page gives way to the start page at once', async () => {
    const page = await newPage();
    await page.goto('/i/EINLADUNG');
    await page.getByRole('button', { name: 'Ich bin neu hier 👋' }).waitFor();
    expect(new URL(page.url()).pathname).toBe('/willkommen');
  });
});
