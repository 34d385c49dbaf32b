import { defineConfig, loadEnv } from 'vite';
import react from '@vitejs/plugin-react';
import { aliases } from '../../aliases.ts';
import { routePages } from './build/routePages.ts';
import { buildValues, errorReportingDsn } from './build/buildValues.ts';

const values = buildValues(process.env);

export default defineConfig(({ mode }) => ({
  root: import.meta.dirname,
  base: '/',
  appType: 'mpa',
  plugins: [react(), routePages()],
  resolve: { alias: aliases },
  define: {
    __QV_BUILD_VALUES__: JSON.stringify(values),
    // A literal, empty unless this build reports errors: an empty one leaves the reporting SDK out of the build.
    'import.meta.env.VITE_SENTRY_DSN': JSON.stringify(
      errorReportingDsn(values.ENV, loadEnv(mode, import.meta.dirname, 'VITE_SENTRY_').VITE_SENTRY_DSN),
    ),
  },
  build: {
    outDir: process.env.QV_WEB_OUT ?? 'dist/web',
    emptyOutDir: true,
    // The desktop build is compiled into the shell, which never serves maps to anyone: they would only make
    // the program larger. The web build keeps them for error reports.
    sourcemap: values.BUILD_TARGET === 'web',
    target: 'es2022',
    rolldownOptions: {
      output: {
        // Libraries the first page needs in chunks of their own: they change less often than the
        // application (the web build's browser caches keep them across releases), and no single file the
        // shell decompresses per request is much larger than React.
        codeSplitting: {
          groups: [
            {
              name: 'react',
              test: /node_modules[\\/](react|react-dom|scheduler)[\\/]/,
              tags: ['$initial'],
              priority: 2,
            },
            { name: 'vendor', test: /node_modules[\\/]/, tags: ['$initial'], priority: 1 },
          ],
        },
      },
    },
  },
  server: { host: '127.0.0.1', port: 4200, strictPort: true },
  preview: { host: '127.0.0.1', port: 4200, strictPort: true },
}));
