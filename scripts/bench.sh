#!/usr/bin/env bash
# Runs every benchmark of the tree (each area keeps its own bench/run*.sh) and prints its ratios.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
for bench in $(find . -path ./node_modules -prune -o -path './build*' -prune -o -path '*/bench/*' -name 'run*.sh' -print | sort); do
  echo "== $bench"
  bash "$bench" || { echo "benchmark $bench failed"; status=1; }
done
exit $status
