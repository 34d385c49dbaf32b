#!/usr/bin/env bash
# HTTP benchmark of the back end with wrk on loopback (64 connections), for SQLite and PostgreSQL.
# Prints each endpoint's throughput as a ratio of the server's own /health in the same run, p50/p99,
# and resident memory idle and at its peak under load. The one target in force: GET users/{uid} at
# least 0.6 x /health; the rest is reported (the refresh grant's instructions per request come from
# run-interview.sh's replay under callgrind).
set -euo pipefail
cd "$(dirname "$0")/../.."
source backend/bench/server.sh http
client='Basic dnh3ZnB2cXhzLWdzcnN6c2stZHVta29qOg=='
status=0

rss_kb() { awk "/^$2:/ {print \$2}" "/proc/$1/status"; }

# wrk URL [wrk args...] -> "rps p50 p99 errors"
measure() {
  local out
  out=$(wrk -t2 -c64 -d"${duration}s" --latency "$@")
  local rps p50 p99 errors
  rps=$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")
  p50=$(awk '$1 == "50%" {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  errors=$(awk '/Non-2xx or 3xx responses:/ {n += $5} /Socket errors:/ {for (i = 4; i <= NF; i += 2) {gsub(",", "", $i); n += $i}} END {print n + 0}' <<<"$out")
  echo "$rps $p50 $p99 $errors"
}

to_ms() { # wrk latency ("850.00us", "1.23ms", "1.02s") to milliseconds
  awk -v v="$1" 'BEGIN { n = v + 0; if (v ~ /us$/) n /= 1000; else if (v ~ /ms$/) n = n; else if (v ~ /s$/) n *= 1000; printf "%.2f", n }'
}

bench_engine() { # NAME DATABASE-URL
  local name=$1 url=$2
  "$binary" --listen "127.0.0.1:$port" --database "$url" --outbox "$work/outbox" --log-level warn --threads 2 \
    --demo-account bench@quorvanta.local:bench-passwort >"$work/server-$name.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do curl -sf "$base/health" >/dev/null && break; sleep 0.1; done
  sleep 1
  local idle_kb; idle_kb=$(rss_kb "$server_pid" VmRSS)

  local signin uid access
  signin=$(curl -sf -X POST "$base/token" -H "Authorization: $client" \
    --data 'grant_type=password&username=bench%40quorvanta.local&password=bench-passwort&scope=offline%20owner')
  uid=$(sed -E 's/.*"user_id":"([^"]+)".*/\1/' <<<"$signin")
  access=$(sed -E 's/.*"access_token":"([^"]+)".*/\1/' <<<"$signin")
  # Sessions to refresh: one set to warm up with, one to measure (a rotated token cannot be used again).
  for set in warm-up measured; do
    : >"$work/refresh-tokens-$set"
    for _ in $(seq 128); do
      curl -sf -X POST "$base/user" -H 'Content-Type: application/json' \
        -d '{"oauth":{"clientId":"vxwfpvqxs-gsrszsk-dumkoj","scope":"offline owner"}}' |
        sed -E 's/.*"refresh_token":"([^"]+)".*/\1\n/' >>"$work/refresh-tokens-$set"
    done
  done

  # Each load runs two seconds unmeasured first: the steady state is measured, not the start-up
  # (connections, prepared statements and caches of server and database filling up).
  warm_up() { wrk -t2 -c64 -d2s "$@" >/dev/null; }
  warm_up "$base/health"
  read -r h_rps h_p50 h_p99 h_err < <(measure "$base/health")
  warm_up -H "Authorization: Bearer $access" "$base/users/$uid"
  read -r u_rps u_p50 u_p99 u_err < <(measure -H "Authorization: Bearer $access" "$base/users/$uid")
  warm_up -s backend/bench/refresh.lua "$base/token" -- "$work/refresh-tokens-warm-up" 2
  read -r r_rps r_p50 r_p99 r_err < <(measure -s backend/bench/refresh.lua "$base/token" -- "$work/refresh-tokens-measured" 2)
  local peak_kb; peak_kb=$(rss_kb "$server_pid" VmHWM)
  kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=

  local u_ratio r_ratio
  u_ratio=$(awk -v a="$u_rps" -v b="$h_rps" 'BEGIN { printf "%.2f", a / b }')
  r_ratio=$(awk -v a="$r_rps" -v b="$h_rps" 'BEGIN { printf "%.2f", a / b }')
  printf '%-10s GET /health            %9.0f req/s  p50 %7s ms  p99 %7s ms  (baseline)\n' "$name" "$h_rps" "$(to_ms "$h_p50")" "$(to_ms "$h_p99")"
  printf '%-10s GET users/{uid}        %9.0f req/s  p50 %7s ms  p99 %7s ms  ratio %s (target >= 0.6)\n' "$name" "$u_rps" "$(to_ms "$u_p50")" "$(to_ms "$u_p99")" "$u_ratio"
  printf '%-10s POST token (refresh)   %9.0f req/s  p50 %7s ms  p99 %7s ms  ratio %s\n' "$name" "$r_rps" "$(to_ms "$r_p50")" "$(to_ms "$r_p99")" "$r_ratio"
  printf '%-10s memory: idle %.1f MB, peak under load %.1f MB\n' "$name" \
    "$(awk -v k="$idle_kb" 'BEGIN { print k / 1024 }')" "$(awk -v k="$peak_kb" 'BEGIN { print k / 1024 }')"

  local errors=$((h_err + u_err + r_err))
  [ "$errors" -eq 0 ] || { echo "$name: $errors failed answers during the runs"; status=1; }
  awk -v r="$u_ratio" 'BEGIN { exit !(r >= 0.6) }' || { echo "$name: GET users/{uid} below 0.6 x /health"; status=1; }
}

echo "back end over HTTP: wrk -t2 -c64 -d${duration}s on loopback, server with 2 threads"
bench_engine SQLite "sqlite:$work/bench.db"
pg_url=$(scripts/postgres-cluster.sh start "$work/pg" $((40000 + RANDOM % 10000)))
bench_engine PostgreSQL "$pg_url"
exit $status
