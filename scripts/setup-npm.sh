#!/usr/bin/env bash
# Installs the npm packages exactly as locked, only when the lock file changed since the last install.
set -euo pipefail
cd "$(dirname "$0")/.."
stamp=node_modules/.qv-installed
if [ -f "$stamp" ] && [ "$stamp" -nt package-lock.json ] && [ "$stamp" -nt package.json ]; then exit 0; fi
echo "setup-npm: npm ci"
npm ci --no-audit --no-fund --loglevel=error
touch "$stamp"
