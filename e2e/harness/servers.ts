// Starts and stops the processes the browser tests talk to.
import { spawn, type ChildProcess } from 'node:child_process';
import path from 'node:path';
import { workspaceRoot } from '../../aliases';

export const WEB_PORT = Number(process.env.QV_E2E_WEB_PORT ?? 4300);
export const WEB_URL = `http://127.0.0.1:${WEB_PORT}`;

export async function waitForHttp(url: string, timeoutMs = 30_000): Promise<void> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    try {
      const res = await fetch(url);
      if (res.status < 500) return;
    } catch {
      /* not up yet */
    }
    if (Date.now() > deadline) throw new Error(`${url} did not answer within ${timeoutMs} ms`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

const stopping = new WeakSet<ChildProcess>();

export function startProcess(command: string, args: string[], name: string, env: NodeJS.ProcessEnv = {}): ChildProcess {
  const child = spawn(command, args, {
    cwd: workspaceRoot,
    env: { ...process.env, ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const log: string[] = [];
  const keep = (chunk: Buffer) => log.push(chunk.toString());
  child.stdout?.on('data', keep);
  child.stderr?.on('data', keep);
  child.on('exit', (code) => {
    if (code && !stopping.has(child)) process.stderr.write(`[${name}] exited with ${code}\n${log.join('')}\n`);
  });
  return child;
}

/** Serves the built web application (apps/web-app/dist) the way a static host would. */
export async function startWebPreview(): Promise<ChildProcess> {
  const vite = path.join(workspaceRoot, 'node_modules/vite/bin/vite.js');
  const child = startProcess(
    process.execPath,
    [
      vite,
      'preview',
      'apps/web-app',
      '--outDir',
      'dist/web',
      '--host',
      '127.0.0.1',
      '--port',
      String(WEB_PORT),
      '--strictPort',
    ],
    'web preview',
  );
  await waitForHttp(WEB_URL);
  return child;
}

export async function stopProcess(child: ChildProcess | undefined): Promise<void> {
  if (!child || child.exitCode !== null) return;
  stopping.add(child);
  const exited = new Promise((r) => child.once('exit', r));
  child.kill('SIGTERM');
  await Promise.race([exited, new Promise((r) => setTimeout(r, 5_000))]);
  if (child.exitCode === null) child.kill('SIGKILL');
}
