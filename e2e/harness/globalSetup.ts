import type { ChildProcess } from 'node:child_process';
import type { TestProject } from 'vitest/node';
import { startWebPreview, stopProcess, WEB_URL } from './servers';

let web: ChildProcess | undefined;

export async function setup(project: TestProject) {
  web = await startWebPreview();
  project.provide('webUrl', WEB_URL);
}

export async function teardown() {
  await stopProcess(web);
}

declare module 'vitest' {
  export interface ProvidedContext {
    webUrl: string;
  }
}
