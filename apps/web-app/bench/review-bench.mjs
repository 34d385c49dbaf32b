// The preview of a whole tax year in Chromium against the real back end: the time from the press on
// "Vorschau anzeigen" until the return's PDF is on screen. Each run is a new account whose 2024 return
// was answered to the end over the API; the back end validates it and builds the PDF anew every time.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { answerYearToReady } from '../../../e2e/harness/readyYear.mjs';

const [apiUrl, webUrl, database] = process.argv.slice(2);
const RUNS = 5;
const TARGET_MS = 1000;

/** An anonymous account made a registered one in the database, as the browser tests do. */
async function registeredSession() {
  const response = await fetch(`${apiUrl}/user`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ oauth: { clientId: 'vxwfpvqxs-gsrszsk-dumkoj', scope: 'offline owner' } }),
  });
  const answer = await response.json();
  const userId = answer.user.id;
  if (!/^[\w-]+$/.test(userId)) throw new Error(`unexpected user id ${userId}`);
  execFileSync('sqlite3', [
    database,
    `UPDATE users SET email = 'bench-${userId}@quorvanta.test', state = 'active' WHERE id = '${userId}';`,
  ]);
  return {
    deviceId: crypto.randomUUID(),
    userId,
    accessToken: answer.credentials.access_token,
    refreshToken: answer.credentials.refresh_token,
  };
}

const browser = await chromium.launch({
  executablePath: process.env.QV_CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking'],
});

async function previewOnce() {
  const session = await registeredSession();
  await answerYearToReady({ apiUrl, accessToken: session.accessToken });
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
  await page.goto('/jahr/2024/vorschau');
  const show = page.getByRole('button', { name: 'Vorschau anzeigen' });
  await show.waitFor();
  const start = Date.now();
  await show.click();
  await page.locator('object[type="application/pdf"]').waitFor({ state: 'visible' });
  const elapsed = Date.now() - start;
  await context.close();
  return elapsed;
}

const times = [];
for (let i = 0; i < RUNS; i++) times.push(await previewOnce());
await browser.close();
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(
  `review preview of a full year on screen: median ${median} ms, worst ${times.at(-1)} ms (target ${TARGET_MS})`,
);
if (median > TARGET_MS) process.exitCode = 1;
