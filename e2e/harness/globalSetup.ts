import type { ChildProcess } from 'node:child_process';
import type { TestProject } from 'vitest/node';
import { startWebPreview, stopProcess, WEB_URL } from './servers';
import { API_URL, createBackendDir, removeBackend, startBackend, type BackendHandle } from './backend';

let web: ChildProcess | undefined;
let backend: BackendHandle | undefined;

export async function setup(project: TestProject) {
  backend = createBackendDir();
  await startBackend(backend);
  web = await startWebPreview();
  project.provide('webUrl', WEB_URL);
  project.provide('apiUrl', API_URL);
  project.provide('backendDir', backend.dir);
}

export async function teardown() {
  await stopProcess(web);
  if (backend) await removeBackend(backend);
}

declare module 'vitest' {
  export interface ProvidedContext {
    webUrl: string;
    apiUrl: string;
    /** Pass `{ dir: inject('backendDir') }` to stopBackend/startBackend. */
    backendDir: string;
  }
}
