// One headless chromium per test file (playwright gives it a fresh profile); a screenshot of every page is kept when a test fails.
import { chromium, type Browser, type Page } from 'playwright-core';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { afterAll, afterEach, beforeAll, expect, inject, onTestFailed } from 'vitest';
import { workspaceRoot } from '../../aliases';
import { seriousAccessibilityViolations } from './axe';

/** Beside the build the run tests (BUILD_DIR, as the back end binary). */
export const ARTEFACTS = path.join(workspaceRoot, process.env.BUILD_DIR ?? 'build', 'e2e-artefacts');

const CHROMIUM_FLAGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export function useBrowser() {
  const state: { browser?: Browser; pages: Page[] } = { pages: [] };
  beforeAll(async () => {
    state.browser = await chromium.launch({
      executablePath: process.env.QV_CHROMIUM ?? '/usr/bin/chromium',
      headless: true,
      args: CHROMIUM_FLAGS,
    });
  });
  afterEach(async () => {
    await Promise.all(
      state.pages.map((p) =>
        p
          .context()
          .close()
          .catch(() => undefined),
      ),
    );
    state.pages = [];
  });
  afterAll(async () => {
    await state.browser?.close();
  });

  /** A page in a fresh context; its screenshot is written to the artefacts folder if the test fails. */
  async function newPage(name = 'page'): Promise<Page> {
    if (!state.browser) throw new Error('browser not started');
    const page = await (await state.browser.newContext({ baseURL: inject('webUrl'), locale: 'de-DE' })).newPage();
    state.pages.push(page);
    onTestFailed(async ({ task }) => {
      mkdirSync(ARTEFACTS, { recursive: true });
      const file = path.join(ARTEFACTS, `${task.name.replace(/[^\w-]+/g, '_')}-${name}.png`);
      await page.screenshot({ path: file, fullPage: true }).catch(() => undefined);
    });
    return page;
  }
  return { newPage };
}

/** Waits until no finite animation runs, so screenshots and axe see the page at rest. */
export const settled = (page: Page) =>
  page.waitForFunction(() =>
    document
      .getAnimations()
      .every((a) => a.playState !== 'running' || a.effect?.getComputedTiming().iterations === Infinity),
  );

/** No serious accessibility fault in either theme; a screenshot of each is kept to look at. */
export async function lookInBothThemes(page: Page, name: string) {
  mkdirSync(ARTEFACTS, { recursive: true });
  for (const colorScheme of ['light', 'dark'] as const) {
    await page.emulateMedia({ colorScheme });
    await settled(page);
    expect(await seriousAccessibilityViolations(page), `${name} ${colorScheme}`).toEqual([]);
    await page.screenshot({ path: path.join(ARTEFACTS, `${name}-${colorScheme}.png`) });
  }
  await page.emulateMedia({ colorScheme: 'light' });
}
