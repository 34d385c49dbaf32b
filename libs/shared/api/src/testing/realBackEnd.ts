// Starts the real back end on a free loopback port with a throw-away SQLite database and outbox
// folder, for integration tests; reads the one-time codes it "mails".
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, readFile, readdir, rm } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../../..');

export const DEMO_EMAIL = 'anna@example.test';
export const DEMO_PASSWORD = 'Geheim-123';

export interface RunningBackEnd {
  apiUrl: string;
  outbox: string;
  stop(): Promise<void>;
}

function backEndBinary(): string {
  const binary =
    process.env.QV_BACKEND_BIN ?? path.resolve(repoRoot, process.env.BUILD_DIR ?? 'build', 'backend/quorvanta-backend');
  if (!existsSync(binary))
    throw new Error(
      `Back-end binary not found at ${binary}. Build it with "make build" or point QV_BACKEND_BIN at it.`,
    );
  return binary;
}

function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address() as { port: number };
      server.close(() => resolve(port));
    });
  });
}

function exited(child: ChildProcess): Promise<void> {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) resolve();
    else child.once('exit', () => resolve());
  });
}

async function waitUntilServing(apiUrl: string, child: ChildProcess, log: () => string): Promise<void> {
  const deadline = Date.now() + 15_000;
  while (Date.now() < deadline) {
    if (child.exitCode !== null) throw new Error(`The back end stopped at start (exit ${child.exitCode}):\n${log()}`);
    try {
      await fetch(`${apiUrl}/ping`);
      return;
    } catch {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
  throw new Error(`The back end did not answer within 15 s:\n${log()}`);
}

/** Extra flags, e.g. ["--access-token-ttl", "1"]. */
export async function startBackEnd(flags: string[] = []): Promise<RunningBackEnd> {
  const binary = backEndBinary();
  const dir = await mkdtemp(path.join(tmpdir(), 'qv-api-'));
  const outbox = path.join(dir, 'outbox');
  const port = await freePort();
  const apiUrl = `http://127.0.0.1:${port}`;
  const child = spawn(
    binary,
    [
      '--listen',
      `127.0.0.1:${port}`,
      '--database',
      `sqlite:${path.join(dir, 'db.sqlite')}`,
      '--outbox',
      outbox,
      '--demo-account',
      `${DEMO_EMAIL}:${DEMO_PASSWORD}`,
      '--throttle-delay-ms',
      '1',
      '--threads',
      '1',
      '--log-level',
      'warn',
      ...flags,
    ],
    { stdio: ['ignore', 'pipe', 'pipe'] },
  );
  // Never outlive the test run, even when a hook times out before `stop`.
  const killOnExit = () => child.kill('SIGKILL');
  process.once('exit', killOnExit);
  let output = '';
  child.stdout?.on('data', (chunk) => (output += String(chunk)));
  child.stderr?.on('data', (chunk) => (output += String(chunk)));

  const stop = async () => {
    process.off('exit', killOnExit);
    child.kill('SIGTERM');
    await exited(child);
    await rm(dir, { recursive: true, force: true });
  };
  try {
    await waitUntilServing(apiUrl, child, () => output);
  } catch (error) {
    await stop();
    throw error;
  }
  return { apiUrl, outbox, stop };
}

async function newestMessage(
  outbox: string,
  kind: 'mail' | 'sms',
  to: string,
  after: number,
): Promise<string | undefined> {
  const names = existsSync(outbox)
    ? (await readdir(outbox)).filter((n) => n.endsWith(kind === 'mail' ? '-mail.eml' : '-sms.txt'))
    : [];
  for (const name of names.sort().reverse()) {
    if (Number(name.slice(0, 15)) < after) break;
    const content = await readFile(path.join(outbox, name), 'utf8');
    if (content.includes(`To: ${to}\r\n`) || content.includes(`To: ${to}\n`)) return content;
  }
  return undefined;
}

/**
 * The code of the newest message to `to` written at or after `after` (epoch ms): the `code`
 * parameter of a mailed link, or the code of an SMS.
 */
export async function readCode(outbox: string, kind: 'mail' | 'sms', to: string, after: number): Promise<string> {
  const deadline = Date.now() + 5_000;
  while (Date.now() < deadline) {
    const message = await newestMessage(outbox, kind, to, after);
    const code = kind === 'mail' ? message?.match(/[?&]code=([^&\s]+)/)?.[1] : message?.match(/Code: (\S+)/)?.[1];
    if (code) return decodeURIComponent(code);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`No ${kind} with a code to ${to} in ${outbox}`);
}

/** The newest mailed link to `to` whose path starts with `pathPrefix`, written at or after `after` (epoch ms). */
export async function readLink(outbox: string, to: string, after: number, pathPrefix: string): Promise<URL> {
  const deadline = Date.now() + 5_000;
  while (Date.now() < deadline) {
    const message = await newestMessage(outbox, 'mail', to, after);
    const link = message
      ?.match(/https?:\/\/\S+/g)
      ?.map((text) => new URL(text))
      .find((url) => url.pathname.startsWith(pathPrefix));
    if (link) return link;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`No mail to ${to} with a link to ${pathPrefix} in ${outbox}`);
}
