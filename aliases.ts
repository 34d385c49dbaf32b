// Module aliases for Vite and Vitest, read from the TypeScript path table so the two never drift.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

const root = path.dirname(fileURLToPath(import.meta.url));
const tsconfig = JSON.parse(readFileSync(path.join(root, 'tsconfig.base.json'), 'utf8')) as {
  compilerOptions: { paths: Record<string, string[]> };
};

export const workspaceRoot = root;

export const aliases = Object.entries(tsconfig.compilerOptions.paths).map(([key, [target]]) => {
  if (key.endsWith('/*')) {
    const prefix = key.slice(0, -1);
    const dir = target.slice(0, target.indexOf('*'));
    const suffix = target.slice(target.indexOf('*') + 1);
    const escaped = prefix.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&');
    // "@quorvanta/feature/years" -> libs/shared/feature/years (+ suffix)
    return { find: new RegExp(`^${escaped}(.+)$`), replacement: path.join(root, dir) + '/$1' + suffix };
  }
  return { find: new RegExp(`^${key.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&')}$`), replacement: path.join(root, target) };
});
