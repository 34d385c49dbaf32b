import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import { aliases } from '../../aliases.ts';
import { routePages } from './build/routePages.ts';
import { buildValues } from './build/buildValues.ts';

export default defineConfig({
  root: import.meta.dirname,
  base: '/',
  appType: 'mpa',
  plugins: [react(), routePages()],
  resolve: { alias: aliases },
  define: { __QV_BUILD_VALUES__: JSON.stringify(buildValues(process.env)) },
  build: { outDir: process.env.QV_WEB_OUT ?? 'dist/web', emptyOutDir: true, sourcemap: true, target: 'es2022' },
  server: { host: '127.0.0.1', port: 4200, strictPort: true },
  preview: { host: '127.0.0.1', port: 4200, strictPort: true },
});
