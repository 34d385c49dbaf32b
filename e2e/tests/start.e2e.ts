import { describe, expect, it } from 'vitest';
import { useBrowser } from '../harness/browser';

describe('first page', () => {
  const { newPage } = useBrowser();

  it('renders the start page from the built web application', async () => {
    const page = await newPage();
    const errors: string[] = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto('/');
    await page.getByRole('heading', { name: 'Quorvanta' }).waitFor();
    expect(errors).toEqual([]);
  });

  it('serves a concrete path of an unknown route with the not-found page', async () => {
    const page = await newPage();
    await page.goto('/gibt/es/nicht');
    await page.getByRole('heading', { name: 'Seite nicht gefunden' }).waitFor();
  });
});
