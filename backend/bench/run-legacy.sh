#!/usr/bin/env bash
# Legacy chats: GET messages around a message (10 before, 10 after) in a chat of 2,000 messages against
# the same request in a chat of 40 messages, in one run with SQLite (wrk on loopback, 64 connections).
# A page is found by the table's key, so its cost should not grow with the chat: the issue asks for at
# most 1.3 x the time per request of the short chat. Reported, not enforced.
set -euo pipefail
cd "$(dirname "$0")/../.."
source backend/bench/server.sh legacy
client='Basic dnh3ZnB2cXhzLWdzcnN6c2stZHVta29qOg=='

rps() { # wrk args... -> requests/s; "failed" when any answer was not 2xx
  local out
  out=$(wrk -t2 -c64 -d"${duration}s" "$@")
  awk '/^Requests\/sec:/ {rps = $2} /Non-2xx or 3xx responses:/ {bad = 1} /Socket errors:/ {bad = 1}
       END {print bad ? "failed" : rps}' <<<"$out"
}

"$binary" --listen "127.0.0.1:$port" --database "sqlite:$work/bench.db" --outbox "$work/outbox" --log-level warn \
  --threads 2 --demo-account bench@quorvanta.local:bench-passwort >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do curl -sf "$base/health" >/dev/null && break; sleep 0.1; done
access=$(curl -sf -X POST "$base/token" -H "Authorization: $client" \
  --data 'grant_type=password&username=bench%40quorvanta.local&password=bench-passwort&scope=offline%20owner' |
  sed -E 's/.*"access_token":"([^"]+)".*/\1/')
bots=$(curl -sf "$base/bots" -H "Authorization: Bearer $access" |
  python3 -c 'import json, sys; print(" ".join(b["id"] for b in sorted(json.load(sys.stdin)["bots"], key=lambda b: b["year"])))')
read -r short_bot long_bot <<<"$bots"
for bot in $short_bot $long_bot; do  # the first page starts each chat
  curl -sf "$base/messages?bot_id=$bot&count=20" -H "Authorization: Bearer $access" >/dev/null
done
short_at=$(python3 backend/bench/legacy_seed.py "$work/bench.db" "$short_bot" 40)
long_at=$(python3 backend/bench/legacy_seed.py "$work/bench.db" "$long_bot" 2000)

status=0
around() { rps -s backend/bench/legacy-messages.lua "$base" -- "$access" "$1" "$2"; }
around "$short_bot" "$short_at" >/dev/null  # warm-up
short_rps=$(around "$short_bot" "$short_at")
long_rps=$(around "$long_bot" "$long_at")
if [ "$short_rps" = failed ] || [ "$long_rps" = failed ]; then
  echo "legacy messages: failed answers during the runs"
  exit 1
fi
ratio=$(awk -v s="$short_rps" -v l="$long_rps" 'BEGIN { printf "%.2f", s / l }')
echo "legacy messages around a message: wrk -t2 -c64 -d${duration}s on loopback, server with 2 threads, SQLite"
printf 'chat of 40 messages      %9.0f req/s\n' "$short_rps"
printf 'chat of 2,000 messages   %9.0f req/s  time per request %s x the short chat (target <= 1.3)\n' \
  "$long_rps" "$ratio"
awk -v r="$ratio" 'BEGIN { exit !(r > 1.3) }' && echo "note: the long chat's pages cost more than 1.3 x"
exit $status
