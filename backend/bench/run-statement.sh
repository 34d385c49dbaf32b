#!/usr/bin/env bash
# Wage tax statement recognition over HTTP: a drawn phone photo against the `tesseract` command-line
# program on the same image in the same run, a PDF with a text layer, and the server's peak memory.
# Targets: photo <= 1.3 x tesseract; text PDF <= 50 ms; peak resident memory <= 300 MB.
set -euo pipefail
cd "$(dirname "$0")/../.."
source backend/bench/server.sh statement
fixtures=$build/backend/src/documents/tests/qv_statement_fixtures
[ -x "$fixtures" ] || { echo "missing $fixtures (run make build)"; exit 1; }
command -v tesseract >/dev/null || { echo "tesseract is not installed"; exit 1; }
client='Basic dnh3ZnB2cXhzLWdzcnN6c2stZHVta29qOg=='
status=0

"$fixtures" "$work"
"$binary" --listen "127.0.0.1:$port" --database "sqlite:$work/bench.db" --outbox "$work/outbox" --log-level warn \
  --threads 2 --demo-account bench@quorvanta.local:bench-passwort >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do curl -sf "$base/health" >/dev/null && break; sleep 0.1; done
access=$(curl -sf -X POST "$base/token" -H "Authorization: $client" \
  --data 'grant_type=password&username=bench%40quorvanta.local&password=bench-passwort&scope=offline%20owner' |
  sed -E 's/.*"access_token":"([^"]+)".*/\1/')

upload() { # file type -> seconds; fails unless the answer has a result
  local out
  out=$(curl -s -o "$work/answer.json" -w '%{time_total}' -X POST "$base/documents/ocr/lstb" \
    -H "Authorization: Bearer $access" -F "file=@$1;type=$2" -F taxYear=2024)
  grep -q '"result"' "$work/answer.json" || { echo "no result for $1: $(cat "$work/answer.json")" >&2; return 1; }
  echo "$out"
}
best() { sort -g | head -1; }

upload "$work/text.pdf" application/pdf >/dev/null  # loads the recogniser
pdf_s=$(for _ in $(seq 10); do upload "$work/text.pdf" application/pdf; done | best)
photo_s=$(for _ in 1 2 3; do upload "$work/photo.png" image/png; done | best)
cli_s=$(for _ in 1 2 3; do
  /usr/bin/time -f %e tesseract "$work/photo.png" "$work/cli" -l deu 2>&1 >/dev/null | tail -1
done | best)
peak_kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$server_pid/status")

ratio=$(awk -v a="$photo_s" -v b="$cli_s" 'BEGIN { printf "%.2f", a / b }')
pdf_ms=$(awk -v s="$pdf_s" 'BEGIN { printf "%.1f", s * 1000 }')
peak_mb=$((peak_kb / 1024))
echo "statement recognition, best of several runs, server with 2 threads"
printf 'photo (PNG, %s KB)   %6.2f s   tesseract CLI %6.2f s   ratio %s (target <= 1.3)\n' \
  "$(($(stat -c %s "$work/photo.png") / 1024))" "$photo_s" "$cli_s" "$ratio"
printf 'PDF with text layer  %6s ms (target <= 50)\n' "$pdf_ms"
printf 'server peak memory   %6s MB (target <= 300)\n' "$peak_mb"
awk -v r="$ratio" 'BEGIN { exit !(r <= 1.3) }' || { echo "photo recognition above 1.3 x tesseract"; status=1; }
awk -v v="$pdf_ms" 'BEGIN { exit !(v <= 50) }' || { echo "text PDF above 50 ms"; status=1; }
[ "$peak_mb" -le 300 ] || { echo "server peak memory above 300 MB"; status=1; }
exit $status
