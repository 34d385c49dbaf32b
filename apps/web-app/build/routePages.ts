// Writes one HTML page per route and lets `vite preview` serve concrete paths from them.
import type { Plugin } from 'vite';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { ROUTE_PATTERNS, matchRoute, pageFileOf } from '../src/routeTable.ts';

export function routePages(): Plugin {
  let outDir = 'dist';
  return {
    name: 'quorvanta-route-pages',
    enforce: 'post',
    configResolved(config) {
      outDir = path.resolve(config.root, config.build.outDir);
    },
    generateBundle(_options, bundle) {
      const index = bundle['index.html'];
      if (!index || index.type !== 'asset') this.error('index.html missing from the bundle');
      for (const pattern of ROUTE_PATTERNS) {
        const fileName = pageFileOf(pattern);
        if (fileName !== 'index.html') this.emitFile({ type: 'asset', fileName, source: index.source });
      }
    },
    configurePreviewServer(server) {
      server.middlewares.use((req, _res, next) => {
        const url = new URL(req.url ?? '/', 'http://preview');
        const file = path.join(outDir, decodeURIComponent(url.pathname));
        if (url.pathname !== '/' && existsSync(file)) return next();
        const match = matchRoute(url.pathname);
        req.url = '/' + (match ? pageFileOf(match.pattern) : pageFileOf('/404')) + url.search;
        next();
      });
    },
  };
}
