#!/usr/bin/env bash
# Runs every test suite and ends with one plain summary line per suite and a total.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
mkdir -p "$build/test-results"
results=()
total_passed=0 total_failed=0

record() { # suite passed failed
  results+=("$1: $2 passed, $3 failed")
  total_passed=$((total_passed + $2)); total_failed=$((total_failed + $3))
}

# C++: ctest with a throw-away PostgreSQL for the storage suites.
pgdir=$(mktemp -d /tmp/qv-test-pg.XXXXXX)
trap 'scripts/postgres-cluster.sh stop "$pgdir"; rm -rf "$pgdir"' EXIT
QV_TEST_POSTGRES=$(scripts/postgres-cluster.sh start "$pgdir") || { echo "could not start PostgreSQL"; cat "$pgdir"/*.log; exit 1; }
export QV_TEST_POSTGRES
ctest --test-dir "$build" -j2 --output-on-failure --timeout 600 2>&1 | tee "$build/test-results/ctest.log"
ctest_rc=${PIPESTATUS[0]}
line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$build/test-results/ctest.log" | tail -n 1)
if [ -n "$line" ]; then
  failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  all=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")
  record ctest $((all - failed)) "$failed"
else
  record ctest 0 $([ "$ctest_rc" -eq 0 ] && echo 0 || echo 1)
fi

# A short libFuzzer run over request parsing, routing and every handler (clang build folder).
ctest --test-dir "$build-fuzz" -R request_fuzz --output-on-failure 2>&1 | tee "$build/test-results/fuzz.log"
if grep -q '100% tests passed, 0 tests failed out of 1' "$build/test-results/fuzz.log"; then
  record fuzz 1 0
else
  record fuzz 0 1
fi

# TypeScript unit tests, then the browser tests against the built web application.
run_vitest() { # suite config...
  local suite=$1; shift
  local report="$PWD/$build/test-results/$suite.json"
  rm -f "$report"
  node node_modules/vitest/vitest.mjs run "$@" --reporter=default --reporter=json --outputFile="$report"
  local rc=$?
  if [ -f "$report" ]; then
    read -r passed failed < <(node -e 'const r=require(process.argv[1]);console.log(r.numPassedTests, r.numFailedTests + (r.success||r.numFailedTests?0:1))' "$report")
    record "$suite" "$passed" "$failed"
  else
    record "$suite" 0 1
  fi
  [ $rc -eq 0 ] || [ -f "$report" ] || echo "$suite did not run (exit $rc)"
}
run_vitest vitest
run_vitest e2e --config e2e/vitest.config.ts

echo
printf '%s\n' "${results[@]}"
echo "total: $total_passed passed, $total_failed failed"
[ "$total_failed" -eq 0 ]
