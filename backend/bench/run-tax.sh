#!/usr/bin/env bash
# Benchmarks the tax engine: time per full case and cases per second, and the ratio against the
# bare tariff function measured in the same run. Target: at most 5 µs per case.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja --log-level=WARNING -DQV_BUILD_SHELL=OFF >/dev/null
cmake --build "$build" --target qv_tax_bench >/dev/null
report=$(mktemp)
trap 'rm -f "$report"' EXIT
"$build/backend/src/tax/bench/qv_tax_bench" --benchmark_min_time=0.3 --benchmark_format=json >"$report" 2>/dev/null
python3 - "$report" <<'PY'
import json, sys
runs = {b["name"]: b["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6}[b["time_unit"]]
        for b in json.load(open(sys.argv[1]))["benchmarks"]}
baseline = runs["tariffOnly"]
print(f"tariff alone (baseline): {baseline:8.1f} ns")
worst = 0.0
for name, ns in runs.items():
    if name == "tariffOnly":
        continue
    worst = max(worst, ns)
    print(f"{name:22s} {ns / 1000:6.3f} µs per case, {1e9 / ns:12,.0f} cases/s, {ns / baseline:6.1f}x the tariff alone")
print(f"target ≤ 5 µs per case: {'met' if worst <= 5000 else 'MISSED'}")
PY
