#!/usr/bin/env bash
# The preview of a whole tax year in Chromium against the real back end (see review-bench.mjs). The web
# build's `local` environment talks to 127.0.0.1:8080, so the back end runs there for the measurement.
set -euo pipefail
cd "$(dirname "$0")/../../.."
build=${BUILD_DIR:-build}
backend=${QV_BACKEND_BIN:-$build/backend/quorvanta-backend}
[[ -x "$backend" ]] || { echo "$backend missing: make build first" >&2; exit 1; }
[[ -f apps/web-app/dist/web/index.html ]] || { echo "the web build is missing: make build first" >&2; exit 1; }
command -v sqlite3 >/dev/null || { echo "sqlite3 missing: scripts/setup-system.sh" >&2; exit 1; }
dir=$(mktemp -d /tmp/qv-review-bench.XXXXXX)
web_port=4311
"$backend" --listen 127.0.0.1:8080 --database "sqlite:$dir/db.sqlite" --outbox "$dir/outbox" \
  --cors-origin "http://127.0.0.1:$web_port" --log-level warn >"$dir/backend.log" 2>&1 &
backend_pid=$!
node node_modules/vite/bin/vite.js preview apps/web-app --outDir dist/web --host 127.0.0.1 --port $web_port --strictPort \
  >"$dir/web.log" 2>&1 &
web_pid=$!
trap 'kill $backend_pid $web_pid 2>/dev/null; wait $backend_pid $web_pid 2>/dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 100); do
  curl -sf -o /dev/null "http://127.0.0.1:$web_port/" && curl -s -o /dev/null http://127.0.0.1:8080/ping && break
  sleep 0.1
done
node apps/web-app/bench/review-bench.mjs http://127.0.0.1:8080 "http://127.0.0.1:$web_port" "$dir/db.sqlite"
