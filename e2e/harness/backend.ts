// The real back end for browser tests: the web build's `local` environment talks to 127.0.0.1:8080.
// globalSetup starts it; tests may stop and restart it (the missing-connection test). The process id
// is kept in a file, so whichever process restarted it last, teardown stops the current one.
import { spawn } from 'node:child_process';
import { closeSync, existsSync, mkdtempSync, openSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createConnection } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { workspaceRoot } from '../../aliases';
import { waitForHttp, WEB_URL } from './servers';

export const API_HOST = '127.0.0.1';
export const API_PORT = 8080;
export const API_URL = `http://${API_HOST}:${API_PORT}`;
export const BACKEND_BINARY =
  process.env.QV_BACKEND_BIN ?? path.join(workspaceRoot, process.env.BUILD_DIR ?? 'build', 'backend/quorvanta-backend');

/** The account the back end seeds at start (browser tests sign in with it). */
export const DEMO_ACCOUNT = { email: 'demo@quorvanta.test', password: 'demo-Passwort-1' } as const;

export interface BackendHandle {
  /** Holds the database, the outbox, the log and the pid file. */
  dir: string;
}

const pidFile = (handle: BackendHandle) => path.join(handle.dir, 'backend.pid');

function portInUse(): Promise<boolean> {
  return new Promise((resolve) => {
    const socket = createConnection({ host: API_HOST, port: API_PORT });
    socket.once('connect', () => {
      socket.destroy();
      resolve(true);
    });
    socket.once('error', () => resolve(false));
  });
}

export function createBackendDir(): BackendHandle {
  return { dir: mkdtempSync(path.join(tmpdir(), 'qv-e2e-backend-')) };
}

export async function startBackend(handle: BackendHandle): Promise<void> {
  if (!existsSync(BACKEND_BINARY))
    throw new Error(`${BACKEND_BINARY} is missing: build the back end first (make build)`);
  if (await portInUse())
    throw new Error(`${API_URL} is already taken by another process; the browser tests need it for the back end`);
  const logFile = path.join(handle.dir, 'backend.log');
  const log = openSync(logFile, 'a');
  const child = spawn(
    BACKEND_BINARY,
    [
      '--listen',
      `${API_HOST}:${API_PORT}`,
      '--database',
      `sqlite:${path.join(handle.dir, 'db.sqlite')}`,
      '--outbox',
      path.join(handle.dir, 'outbox'),
      '--cors-origin',
      WEB_URL,
      '--demo-account',
      `${DEMO_ACCOUNT.email}:${DEMO_ACCOUNT.password}`,
    ],
    // Not detached: it stays in the run's process group, so an interrupted run takes it along.
    { cwd: handle.dir, stdio: ['ignore', log, log] },
  );
  closeSync(log);
  child.unref();
  writeFileSync(pidFile(handle), String(child.pid));
  try {
    await waitForHttp(`${API_URL}/health`, 15_000);
  } catch (error) {
    throw new Error(`${String(error)}\n${readFileSync(logFile, 'utf8')}`);
  }
}

export async function stopBackend(handle: BackendHandle): Promise<void> {
  if (!existsSync(pidFile(handle))) return;
  const pid = Number(readFileSync(pidFile(handle), 'utf8'));
  rmSync(pidFile(handle));
  try {
    process.kill(pid, 'SIGTERM');
  } catch {
    return; // already gone
  }
  const deadline = Date.now() + 5_000;
  while (Date.now() < deadline) {
    try {
      process.kill(pid, 0);
    } catch {
      break;
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  try {
    process.kill(pid, 'SIGKILL');
  } catch {
    /* stopped */
  }
  while (await portInUse()) await new Promise((r) => setTimeout(r, 50));
}

export async function removeBackend(handle: BackendHandle): Promise<void> {
  await stopBackend(handle);
  rmSync(handle.dir, { recursive: true, force: true });
}
