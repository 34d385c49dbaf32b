import { defineConfig } from 'vitest/config';
import { aliases } from './aliases.ts';

// Unit tests of the web application and its libraries. Browser tests live in e2e/ with their own config.
export default defineConfig({
  resolve: { alias: aliases },
  define: {
    __QV_BUILD_VALUES__: JSON.stringify({
      VERSION: '3.2.2',
      ENV: 'test',
      BUILD_TARGET: 'web',
      DEVELOPER_MENU_ENABLED: false,
      BRANCH: '',
      COMMIT: '',
      BUILD_DIST: '',
    }),
  },
  test: {
    include: ['apps/**/*.test.{ts,tsx}', 'libs/**/*.test.{ts,tsx}'],
    exclude: ['**/node_modules/**', '**/dist/**'],
    environment: 'node',
    testTimeout: 20_000,
  },
});
