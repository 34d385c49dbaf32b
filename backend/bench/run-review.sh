#!/usr/bin/env bash
# The review's cost in instructions: validate plus the preview PDF against a version-2 reply, counted
# under callgrind (so the figure does not depend on the machine's load). Target: at most 50 x a reply.
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v valgrind >/dev/null || { echo "valgrind is not installed"; exit 1; }
python3 backend/bench/review_replay.py --build "${BUILD_DIR:-build}"
