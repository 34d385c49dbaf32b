#!/usr/bin/env bash
# Interview benchmark with wrk on loopback: POST reply at 64 connections, each driving its own task
# through real answers, against the server's own /health in the same run, for SQLite and PostgreSQL;
# then the same with 10,000 accounts in the database, to show that a reply's cost does not grow with
# the number of users. Targets in force: with SQLite a reply's p99 at most 30 ms; on both engines the
# reply throughput with 10,000 users at least 0.8 x that with 10. Then the instructions per reply and
# per refresh grant from a fixed replay under callgrind (interview_replay.py), without a target.
set -euo pipefail
cd "$(dirname "$0")/../.."
many=${QV_BENCH_USERS:-10000}
connections=64
source backend/bench/server.sh interview
status=0

# One connection per wrk thread, so that each connection keeps its own place in its own task.
health() {
  local out; out=$(wrk -t$connections -c$connections -d"${duration}s" --latency "$base/health")
  awk '/^Requests\/sec:/ {print $2}' <<<"$out"
}
replies() { # -> "replies/s failures others/s p99ms p50ms"
  wrk -t$connections -c$connections -d"${duration}s" -s backend/bench/interview-reply.lua "$base" -- "$work/slots" |
    awk '/^replies / {print $2, $4, $6, $8, $10}'
}

bench_engine() { # NAME DATABASE-URL
  local name=$1 url=$2
  "$binary" --listen "127.0.0.1:$port" --database "$url" --outbox "$work/outbox" --log-level warn --threads 2 \
    >"$work/server-$name.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do curl -sf "$base/health" >/dev/null && break; sleep 0.1; done

  python3 backend/bench/interview_bench.py slots "$base" "$work/slots" 10 $connections
  local h1 r1 f1 o1 p99_1 p50_1
  h1=$(health)
  read -r r1 f1 o1 p99_1 p50_1 < <(replies)

  python3 backend/bench/interview_bench.py populate "$base" $((many - 10))
  local h2 r2 f2 o2 p99_2 p50_2
  h2=$(health)
  read -r r2 f2 o2 p99_2 p50_2 < <(replies)
  kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=

  local ratio1 ratio2 growth
  ratio1=$(awk -v a="$r1" -v b="$h1" 'BEGIN { printf "%.2f", a / b }')
  ratio2=$(awk -v a="$r2" -v b="$h2" 'BEGIN { printf "%.2f", a / b }')
  growth=$(awk -v a="$r2" -v b="$r1" 'BEGIN { printf "%.2f", a / b }')
  printf '%-10s GET /health                  %9.0f req/s  (baseline, %d connections)\n' "$name" "$h1" $connections
  printf '%-10s POST reply, 10 users         %9.0f req/s  p50 %6.2f ms  p99 %6.2f ms  ratio %s (target: p99 <= 30 ms with SQLite)  failed %s, restarts+loads %.0f/s\n' \
    "$name" "$r1" "$p50_1" "$p99_1" "$ratio1" "$f1" "$o1"
  printf '%-10s POST reply, %d users      %9.0f req/s  p50 %6.2f ms  p99 %6.2f ms  ratio %s against /health %.0f req/s  failed %s\n' \
    "$name" "$many" "$r2" "$p50_2" "$p99_2" "$ratio2" "$h2" "$f2"
  printf '%-10s reply throughput with %d users / with 10 users: %s (target >= 0.8)\n' "$name" "$many" "$growth"
  if [ "$name" = sqlite ]; then
    awk -v p="$p99_1" 'BEGIN { exit !(p <= 30) }' || { echo "sqlite: reply p99 above 30 ms"; status=1; }
  fi
  awk -v g="$growth" 'BEGIN { exit !(g >= 0.8) }' || { echo "$name: replies with $many users below 0.8 x with 10"; status=1; }
  [ "$f1" = 0 ] && [ "$f2" = 0 ] || { echo "$name: replies failed"; status=1; }
}

bench_engine sqlite "sqlite:$work/bench.sqlite"
pg_url=$(scripts/postgres-cluster.sh start "$work/pg" $((port + 1)))
bench_engine postgresql "$pg_url"

echo "instructions per request (SQLite, callgrind, no target):"
python3 backend/bench/interview_replay.py --build "$build" || { echo "the callgrind replay failed"; status=1; }
exit $status
