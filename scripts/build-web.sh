#!/usr/bin/env bash
# Builds the web application twice: the desktop build compiled into the shell and the plain web build.
set -euo pipefail
cd "$(dirname "$0")/.."
for target in desktop web; do
  QV_BUILD_TARGET=$target QV_WEB_OUT="dist/$target" \
    node node_modules/vite/bin/vite.js build apps/web-app --logLevel warn
done
