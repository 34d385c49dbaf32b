# Shared set-up of the back-end benchmarks; sourced by run-*.sh after `cd` to the repository root.
# Sets build, binary, duration, work (a temporary folder removed on exit, with the PostgreSQL
# cluster and the server stopped), port and base; the caller keeps the server's pid in server_pid.
# Usage: source backend/bench/server.sh NAME
build=${BUILD_DIR:-build}
binary=$build/backend/quorvanta-backend
duration=${QV_BENCH_SECONDS:-8}
[ -x "$binary" ] || { echo "missing $binary (run make build)"; exit 1; }
command -v wrk >/dev/null || { echo "wrk is not installed"; exit 1; }

work=$(mktemp -d "/tmp/qv-bench-$1.XXXXXX")
chmod 755 "$work"  # the PostgreSQL server runs as its own user
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  scripts/postgres-cluster.sh stop "$work/pg" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

port=$((20000 + RANDOM % 20000))
base=http://127.0.0.1:$port
