#!/usr/bin/env bash
# JavaScript the first page loads (the entry script and the chunks it imports statically), gzip-compressed,
# as a ratio of the 180 KB budget. Reads the built web application (make build); later screens load on navigation.
set -euo pipefail
cd "$(dirname "$0")/.."
BUDGET=$((180 * 1024))
for target in web desktop; do
  dist="dist/$target"
  [[ -f "$dist/index.html" ]] || { echo "$dist/index.html missing: build the web application first" >&2; exit 1; }
  node --input-type=module - "$dist" "$BUDGET" "$target" <<'JS'
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import path from 'node:path';
const [dist, budget, target] = process.argv.slice(2);
const html = readFileSync(path.join(dist, 'index.html'), 'utf8');
const entries = [...html.matchAll(/<script[^>]+src="\/([^"]+\.js)"/g), ...html.matchAll(/<link[^>]+rel="modulepreload"[^>]+href="\/([^"]+\.js)"/g)].map((m) => m[1]);
// Follow static imports between chunks ("./x.js" or "/assets/x.js"); dynamic import() stays out.
const seen = new Set();
const queue = [...entries];
while (queue.length) {
  const file = queue.shift();
  if (seen.has(file)) continue;
  seen.add(file);
  const code = readFileSync(path.join(dist, file), 'utf8');
  for (const m of code.matchAll(/(?:^|[;}\s])import\s*(?:[\w*{},\s$]+from\s*)?["']([^"']+\.js)["']/g)) {
    queue.push(m[1].startsWith('/') ? m[1].slice(1) : path.posix.normalize(path.posix.join(path.posix.dirname(file), m[1])));
  }
}
const bytes = [...seen].reduce((sum, file) => sum + gzipSync(readFileSync(path.join(dist, file))).length, 0);
console.log(`first-page JS (${target}): ${(bytes / 1024).toFixed(1)} KB gzip in ${seen.size} file(s), ratio to the 180 KB budget ${(bytes / Number(budget)).toFixed(3)}`);
if (bytes > Number(budget)) process.exitCode = 1;
JS
done
