// The chat page in Chromium against the real back end: how fast a task with a long history opens (against
// the same task with a short one), whether answering stays responsive there (interaction to next paint
// and long tasks between the key press and the answer on screen), and how much JavaScript the page loads.
// A long history is the task's real messages repeated ahead of its real open question, served in place
// of the task's message list; the answer itself goes to the back end as usual.
import { chromium } from 'playwright-core';
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import path from 'node:path';

const [apiUrl, webUrl, dist] = process.argv.slice(2);
const RUNS = 5;
const TARGET_OPEN_RATIO = 1.2;
const TARGET_INP_MS = 100;
const TARGET_LONG_TASK_MS = 50;
const TARGET_JS_KB = 250;

async function anonymousSession() {
  const response = await fetch(`${apiUrl}/user`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ oauth: { clientId: 'vxwfpvqxs-gsrszsk-dumkoj', scope: 'offline owner' } }),
  });
  const answer = await response.json();
  return {
    deviceId: crypto.randomUUID(),
    userId: answer.user.id,
    accessToken: answer.credentials.access_token,
    refreshToken: answer.credentials.refresh_token,
  };
}

const browser = await chromium.launch({
  executablePath: process.env.QV_CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  args: [
    '--no-sandbox',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
  ],
});

/** Opens the intro task of a new account with `historyLength` messages; answers the page and the time to its last page. */
async function openTask(historyLength) {
  const session = await anonymousSession();
  const context = await browser.newContext({
    baseURL: webUrl,
    locale: 'de-DE',
    viewport: { width: 1280, height: 800 },
  });
  const page = await context.newPage();
  await page.addInitScript((s) => {
    localStorage.setItem('deviceId', s.deviceId);
    localStorage.setItem('userId', s.userId);
    localStorage.setItem('stayLoggedIn', '1');
    localStorage.setItem('oAuth2', JSON.stringify({ username: s.accessToken, password: s.refreshToken }));
  }, session);
  await page.route(/\/v2\/years\/[^/]+\/tasks\/intro\/messages(\?.*)?$/, async (route) => {
    const real = await (await route.fetch()).json();
    const question = real.messages.at(-1);
    const earlier = real.messages.slice(0, -1);
    const messages = [];
    for (let i = 0; messages.length < historyLength - 1; i++) {
      const source = earlier[i % earlier.length];
      messages.push({ ...source, id: `${source.id}-${i}` });
    }
    await route.fulfill({ json: { ...real, messages: [...messages, question] } });
  });
  const years = await (
    await fetch(`${apiUrl}/v2/years`, { headers: { Authorization: `Bearer ${session.accessToken}` } })
  ).json();
  const param = years.years[0].year;
  await page.goto('/');
  await page.waitForSelector('text=Steuererklärung');
  await page.goto(`/jahr/${param}/abschnitt/intro`);
  // The page's clock starts with the navigation: the moment the open question's bubble is drawn.
  const openMs = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const drawn = () => document.querySelector('.qv-row--bot:last-of-type, .qv-list__item:last-child .qv-row--bot');
        const check = () => (drawn() ? resolve(performance.now()) : requestAnimationFrame(check));
        check();
      }),
  );
  await page.getByLabel('Deine Antwort', { exact: true }).waitFor();
  return { page, context, openMs };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const short = [];
const long = [];
for (let run = 0; run < RUNS; run++) {
  for (const [list, length] of [
    [short, 20],
    [long, 300],
  ]) {
    const { context, openMs } = await openTask(length);
    list.push(openMs);
    await context.close();
  }
}

// Answering in the long task: the event timing of the key press and the long tasks until the bubble shows.
const { page, context } = await openTask(300);
await page.evaluate(() => {
  window.__inp = 0;
  window.__longTasks = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries())
      if (entry.interactionId) window.__inp = Math.max(window.__inp, entry.duration);
  }).observe({ type: 'event', buffered: true, durationThreshold: 16 });
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) window.__longTasks.push(entry.duration);
  }).observe({ type: 'longtask' });
});
const field = page.getByLabel('Deine Antwort', { exact: true });
await field.fill(`bench-${Date.now()}@example.test`);
const users = await page.locator('.qv-row--user').count();
await page.keyboard.press('Enter');
await page.waitForFunction((n) => document.querySelectorAll('.qv-row--user').length > n, users);
await page.waitForTimeout(200);
const { inp, longTasks } = await page.evaluate(() => ({ inp: window.__inp, longTasks: window.__longTasks }));
const scripts = await page.evaluate(() =>
  performance
    .getEntriesByType('resource')
    .map((entry) => new URL(entry.name).pathname)
    .filter((p) => p.endsWith('.js')),
);
await context.close();
await browser.close();

const jsBytes = [...new Set(scripts)].reduce(
  (sum, file) => sum + gzipSync(readFileSync(path.join(dist, file))).length,
  0,
);
const ratio = median(long) / median(short);
const longest = longTasks.length ? Math.max(...longTasks) : 0;
console.log(
  `chat open: 300 messages ${median(long).toFixed(0)} ms, 20 messages ${median(short).toFixed(0)} ms, ratio ${ratio.toFixed(2)} (target ${TARGET_OPEN_RATIO})`,
);
console.log(
  `chat answer in 300 messages: interaction to next paint ${inp.toFixed(0)} ms (target ${TARGET_INP_MS}), longest task ${longest.toFixed(0)} ms (target ${TARGET_LONG_TASK_MS})`,
);
console.log(
  `chat page JS: ${(jsBytes / 1024).toFixed(1)} KB gzip in ${new Set(scripts).size} file(s) (target ${TARGET_JS_KB})`,
);
if (ratio > TARGET_OPEN_RATIO || inp > TARGET_INP_MS || longest > TARGET_LONG_TASK_MS || jsBytes > TARGET_JS_KB * 1024)
  process.exitCode = 1;
