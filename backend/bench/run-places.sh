#!/usr/bin/env bash
# Place search under load: wrk on loopback (64 connections) against maps/place/predictions with a mix
# of postcodes, places and streets, as a ratio of the server's own /health in the same run.
# Targets: p99 <= 20 ms and at least 0.2 x /health.
set -euo pipefail
cd "$(dirname "$0")/../.."
source backend/bench/server.sh places
client='Basic dnh3ZnB2cXhzLWdzcnN6c2stZHVta29qOg=='
status=0

measure() { # wrk args... -> "rps p99 errors"
  local out
  out=$(wrk -t2 -c64 -d"${duration}s" --latency "$@")
  awk '/^Requests\/sec:/ {rps = $2} $1 == "99%" {p99 = $2}
       /Non-2xx or 3xx responses:/ {n += $5}
       /Socket errors:/ {for (i = 4; i <= NF; i += 2) {gsub(",", "", $i); n += $i}}
       END {print rps, p99, n + 0}' <<<"$out"
}
to_ms() { awk -v v="$1" 'BEGIN { n = v + 0; if (v ~ /us$/) n /= 1000; else if (v ~ /ms$/) n = n; else if (v ~ /s$/) n *= 1000; printf "%.2f", n }'; }

"$binary" --listen "127.0.0.1:$port" --database "sqlite:$work/bench.db" --outbox "$work/outbox" --log-level warn \
  --threads 2 --demo-account bench@quorvanta.local:bench-passwort >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do curl -sf "$base/health" >/dev/null && break; sleep 0.1; done
access=$(curl -sf -X POST "$base/token" -H "Authorization: $client" \
  --data 'grant_type=password&username=bench%40quorvanta.local&password=bench-passwort&scope=offline%20owner' |
  sed -E 's/.*"access_token":"([^"]+)".*/\1/')

wrk -t2 -c64 -d2s "$base/health" >/dev/null
read -r h_rps h_p99 h_err < <(measure "$base/health")
wrk -t2 -c64 -d2s -s backend/bench/places.lua "$base" -- "$access" >/dev/null
read -r p_rps p_p99 p_err < <(measure -s backend/bench/places.lua "$base" -- "$access")

ratio=$(awk -v a="$p_rps" -v b="$h_rps" 'BEGIN { printf "%.2f", a / b }')
echo "place search: wrk -t2 -c64 -d${duration}s on loopback, server with 2 threads"
printf 'GET /health                  %9.0f req/s  p99 %7s ms  (baseline)\n' "$h_rps" "$(to_ms "$h_p99")"
printf 'GET maps/place/predictions   %9.0f req/s  p99 %7s ms  ratio %s (targets: p99 <= 20 ms, ratio >= 0.2)\n' \
  "$p_rps" "$(to_ms "$p_p99")" "$ratio"
[ $((h_err + p_err)) -eq 0 ] || { echo "$((h_err + p_err)) failed answers during the runs"; status=1; }
awk -v r="$ratio" 'BEGIN { exit !(r >= 0.2) }' || { echo "place predictions below 0.2 x /health"; status=1; }
awk -v v="$(to_ms "$p_p99")" 'BEGIN { exit !(v <= 20) }' || { echo "place predictions p99 above 20 ms"; status=1; }
exit $status
