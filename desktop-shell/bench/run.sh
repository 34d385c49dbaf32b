#!/usr/bin/env bash
# Desktop shell benchmarks, each against a baseline from the same run or against its target:
#   start    time from launch to the page's load event (fresh profile), vs a bare Qt web view with one static page;
#            the shell built with that same static page shows how much of it is the shell's own cost, and the bare
#            view composing in software (as the shell does on a machine without a GPU) how much is the composition
#   table    size of the compiled asset table vs the raw web build
#   serve    mean time to serve one asset (look-up + Brotli decompression) over the whole table, and the largest
#   memory   PSS of all shell processes idling on the first page (and the bare web view's for comparison)
# Only the table target (<= 0.30 of the raw web build) fails the run; the others are reported.
# Runs under its own virtual display. QV_BENCH_RUNS sets the number of start-up runs (median is reported).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build}
shell_program=$build/desktop-shell/quorvanta
bare=$build/desktop-shell/bench/qv_bare_web_view
static_shell=$build/desktop-shell/bench/qv_shell_static_page
table=$build/desktop-shell/generated/assets.qvpack
for f in "$shell_program" "$bare" "$static_shell" "$table" "$build/desktop-shell/bench/qv_asset_serve_bench"; do
  [ -e "$f" ] || { echo "shell bench: $f is missing; build first (make build)"; exit 1; }
done

if [ -z "${QV_BENCH_UNDER_XVFB:-}" ]; then
  export QV_BENCH_UNDER_XVFB=1
  exec xvfb-run -a -s '-screen 0 1280x800x24' "$0" "$@"
fi

runs=${QV_BENCH_RUNS:-5}
work=$(mktemp -d /tmp/qv-shell-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
export QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
printf '<!doctype html><meta charset="utf-8"><title>Quorvanta</title><p>Quorvanta</p>\n' > "$work/static.html"

measure() { # name marker command... -> "seconds pss_mb", each run with a fresh profile and runtime folder
  local home=$work/home-$1-$RANDOM
  mkdir -p "$home/run" && chmod 700 "$home/run"
  HOME=$home XDG_RUNTIME_DIR=$home/run XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
    python3 desktop-shell/bench/measure_start.py "$2" 3 "${@:3}"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One unmeasured start of each fills the file cache equally for both.
measure warm "page loaded: qvapp://" "$shell_program" >/dev/null
measure warm "page loaded" "$bare" "$work/static.html" >/dev/null
: > "$work/shell" && : > "$work/bare" && : > "$work/static" && : > "$work/bare-soft"
for _ in $(seq "$runs"); do
  measure shell "page loaded: qvapp://" "$shell_program" >> "$work/shell"
  measure bare "page loaded" "$bare" "$work/static.html" >> "$work/bare"
  measure static "page loaded: qvapp://" "$static_shell" >> "$work/static"
  measure bare-soft "page loaded" env QT_QUICK_BACKEND=software QT_XCB_GL_INTEGRATION=none "$bare" "$work/static.html" \
    >> "$work/bare-soft"
done
shell_start=$(cut -d' ' -f1 "$work/shell" | median)
bare_start=$(cut -d' ' -f1 "$work/bare" | median)
shell_pss=$(cut -d' ' -f2 "$work/shell" | median)
bare_pss=$(cut -d' ' -f2 "$work/bare" | median)
static_start=$(cut -d' ' -f1 "$work/static" | median)
static_pss=$(cut -d' ' -f2 "$work/static" | median)
bare_soft_start=$(cut -d' ' -f1 "$work/bare-soft" | median)
bare_soft_pss=$(cut -d' ' -f2 "$work/bare-soft" | median)

# Both figures from the table itself: the web build folder may have changed since it was compiled in.
read -r _ assets _ raw_bytes _ table_bytes _ serve_ms _ largest_asset _ largest_bytes _ largest_ms \
  < <("$build/desktop-shell/bench/qv_asset_serve_bench" "$table")

status=0
report() { # name value-text ratio-expression limit [in-force]: only a target in force fails the run
  local ratio verdict
  ratio=$(awk "BEGIN { printf \"%.3f\", $3 }")
  if awk "BEGIN { exit !($ratio <= $4) }"; then verdict="within target (<= $4)"
  elif [ "${5:-}" = in-force ]; then verdict="ABOVE TARGET (<= $4)"; status=1
  else verdict="above the earlier target (<= $4, not in force)"; fi
  printf '%-7s %-62s ratio %s  %s\n' "$1" "$2" "$ratio" "$verdict"
}
report start "shell ${shell_start}s vs bare web view ${bare_start}s (median of $runs)" "$shell_start / $bare_start" 1.15
printf '%-7s %s\n' "" "bare web view composing in software: ${bare_soft_start}s, shell's ratio to it $(awk "BEGIN { printf \"%.3f\", $shell_start / $bare_soft_start }")"
printf '%-7s %s\n' "" "the shell itself, same static page: ${static_start}s, ratio $(awk "BEGIN { printf \"%.3f\", $static_start / $bare_start }"), to the bare view composing in software $(awk "BEGIN { printf \"%.3f\", $static_start / $bare_soft_start }"); load average $(cut -d' ' -f1 /proc/loadavg)"
report table "$table_bytes bytes vs $raw_bytes bytes of web build ($assets files)" "$table_bytes / $raw_bytes" 0.30 in-force
report serve "mean ${serve_ms} ms per asset (all $assets), vs 0.2 ms target" "$serve_ms / 0.2" 1
printf '%-7s %s\n' "" "largest asset $largest_asset ($largest_bytes bytes): ${largest_ms} ms"
report memory "shell ${shell_pss} MB PSS idle (bare web view ${bare_pss} MB), vs 300 MB" "$shell_pss / 300" 1
printf '%-7s %s\n' "" "the shell itself, same static page: ${static_pss} MB PSS; bare web view composing in software ${bare_soft_pss} MB"
exit $status
