import { defineConfig } from 'vitest/config';
import { aliases } from '../aliases.ts';

// Browser tests: the built web application served by `vite preview`, the real back end,
// Debian's chromium driven by playwright-core. The servers start once in globalSetup.
export default defineConfig({
  resolve: { alias: aliases },
  test: {
    root: import.meta.dirname,
    include: ['tests/**/*.e2e.ts'],
    globalSetup: ['./harness/globalSetup.ts'],
    setupFiles: ['./harness/setup.ts'],
    testTimeout: 60_000,
    hookTimeout: 120_000,
    fileParallelism: false,
  },
});
