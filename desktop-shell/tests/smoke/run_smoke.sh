#!/usr/bin/env bash
# Smoke test of the built shell under a virtual display: it serves the real web build from its asset table,
# the page loads, a screenshot is taken, links from the first and from later starts reach the page, only one
# window exists, and the bridge refuses what it must refuse.
# Usage: run_smoke.sh <path to the quorvanta program> [output folder]
set -euo pipefail
shell_program=$(realpath "$1")
out=${2:-$(dirname "$shell_program")/smoke}
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)

if [ -z "${QV_SMOKE_UNDER_XVFB:-}" ]; then
  export QV_SMOKE_UNDER_XVFB=1
  exec xvfb-run -a -s '-screen 0 1280x800x24' "$0" "$shell_program" "$out"
fi

mkdir -p "$out"
work=$(mktemp -d /tmp/qv-shell-smoke.XXXXXX)
mkdir -m 700 "$work/run"
export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
export QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu QT_LOGGING_RULES="qv.console.debug=true"
# The web view's sandbox refuses to run as root; a normal user keeps it.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
# The user's handler for web links: a recorder instead of a browser (the shell must keep this association).
opened=$work/opened-links
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' "$opened" > "$work/browser"
chmod +x "$work/browser"
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
printf '[Desktop Entry]\nType=Application\nName=Recorder\nExec=%s %%u\nMimeType=x-scheme-handler/https;\n' "$work/browser" \
  > "$XDG_DATA_HOME/applications/qv-recorder.desktop"
printf '[Default Applications]\nx-scheme-handler/https=qv-recorder.desktop\n' > "$XDG_CONFIG_HOME/mimeapps.list"
port=$((20000 + RANDOM % 20000))
log=$out/shell.log
pid=
cors_pid=
cleanup() {
  local status=$?
  if [ -n "$cors_pid" ]; then
    kill "$cors_pid" 2>/dev/null || true
    wait "$cors_pid" 2>/dev/null || true
  fi
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    # A relaunched shell is no child of this script: wait until it is gone.
    for _ in $(seq 50); do [ -e "/proc/$pid" ] || break; sleep 0.1; done
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

fail() { echo "smoke: FAILED: $1"; echo "--- shell log"; grep -v '^ \|^$' "$log" | tail -40; exit 1; }
ok() { echo "smoke: ok: $1"; }
wait_for_log() { # fixed-string timeout-seconds
  local deadline=$((SECONDS + $2))
  until grep -qF -- "$1" "$log"; do
    [ $SECONDS -lt $deadline ] || return 1
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
}
page_eval() { node "$here/page_eval.mjs" "$port" "$1"; }
# Calls one bridge operation from the page and prints {"ok":..,"value":..,"error":..}. Each call opens its own
# channel on the page's transport, which takes the transport over from the page's bridge client: checks that
# need the page's own subscription come before the first call.
bridge_call() { # operation, JSON array of arguments after the request id
  page_eval "new Promise((resolve) => new QWebChannel(qt.webChannelTransport, (ch) => {
    const shell = ch.objects.shell;
    shell.reply.connect((id, ok, value, error) => { if (id === 7001) resolve({ ok, value, error }); });
    shell['$1'](7001, ...$2);
  }))"
}

QTWEBENGINE_REMOTE_DEBUGGING=127.0.0.1:$port "$shell_program" "quorvanta://i/SMOKE1" >"$log" 2>&1 &
pid=$!

wait_for_log "page loaded: qvapp://quorvanta/index.html" 90 || fail "the page did not load"
ok "the page loaded from the asset table"
wait_for_log "scheme-request-received: com.quorvanta.mac://i/SMOKE1" 20 || fail "the link of the first start did not reach the page"
ok "the link given at first start reached the page"

# The first paint may lag behind the load on a busy machine: retry the screenshot for a while.
for _ in $(seq 20); do
  /usr/bin/convert x:root "$out/screenshot.png"
  colours=$(/usr/bin/convert "$out/screenshot.png" -format '%k' info:)
  [ "$colours" -gt 2 ] && break
  sleep 0.5
done
[ "$colours" -gt 2 ] || fail "the screenshot is blank"
ok "screenshot written to $out/screenshot.png ($colours colours)"

"$shell_program" "quorvanta://c/SMOKE2?code=hidden" >>"$log" 2>&1 || fail "a second start with a link exited $?"
wait_for_log "scheme-request-received: com.quorvanta.mac://c/SMOKE2?…" 20 || fail "the second start's link did not reach the page"
grep -qF "code=hidden" "$log" && fail "a link's query reached the log"
"$shell_program" >>"$log" 2>&1 || fail "a second start without a link exited $?"
wait_for_log "scheme-request-received:  /" 20 || fail "the empty link did not reach the page"
ok "second starts exit 0 and hand their links over"

# Following an anchor keeps the document and its subscription to links.
hash=$(page_eval "(() => { const a = document.createElement('a'); a.href = '#abschnitt'; document.body.append(a); a.click(); return location.hash; })()")
[ "$hash" = '"#abschnitt"' ] || fail "the anchor link did not work: $hash"
"$shell_program" "quorvanta://i/AFTER-ANCHOR" >>"$log" 2>&1 || fail "a second start after an anchor jump exited $?"
wait_for_log "scheme-request-received: com.quorvanta.mac://i/AFTER-ANCHOR" 20 || fail "links stopped after an anchor jump"
ok "links still arrive after an in-page anchor jump"

windows=$(xwininfo -root -tree | grep -c '("quorvanta" "quorvanta")' || true)
[ "$windows" -eq 1 ] || fail "expected one window, found $windows"
xwininfo -root -tree | grep -F '("quorvanta" "quorvanta")' | grep -q '1440x900' || fail "the window is not 1440 x 900"
ok "one window of 1440 x 900"

grep -qF 'MimeType=x-scheme-handler/quorvanta;' "$XDG_DATA_HOME/applications/com.quorvanta.mac.desktop" ||
  fail "the URL scheme was not registered"
ok "URL scheme registered"

[ "$(page_eval "fetch('/profil').then((r) => r.text()).then((t) => t.includes('id=\"root\"'))")" = true ] ||
  fail "a same-origin fetch of a page path failed"
grep -qF 'Asset `/profil` not found; fallback to /profil.html' "$log" || fail "no fallback line for /profil"
ok "same-origin fetch works and falls back like a page load"

# The page's origin may call a back end that allows it with CORS, with an authorisation header.
coproc CORS { exec python3 "$here/cors_server.py" "qvapp://quorvanta"; }
cors_pid=$CORS_PID
read -r cors_port <&"${CORS[0]}"
result=$(page_eval "fetch('http://127.0.0.1:$cors_port/client/info', { headers: { authorization: 'Bearer x' } }).then((r) => r.json())")
[ "$result" = '{"origin":"qvapp://quorvanta"}' ] || fail "a CORS request to a local back end failed: $result"
ok "the page calls a back end that allows its origin with CORS"

result=$(bridge_call open '["ftp://files.example/x"]')
[[ $result == *'"ok":false'*'not allowed'* ]] || fail "open accepted an ftp link: $result"
result=$(bridge_call readBinaryFile '["/etc/hostname"]')
[[ $result == *'"ok":false'*'only dropped files'* ]] || fail "a file that was not dropped was read: $result"
result=$(bridge_call writeBinaryFile '["/tmp/qv-smoke-written", "eA=="]')
[[ $result == *'"ok":false'* ]] && [ ! -e /tmp/qv-smoke-written ] || fail "a path not chosen in the save dialog was written: $result"
result=$(bridge_call loadCredential '["refreshToken"]')
[[ $result == *'"ok":false'*'unknown credential'* ]] || fail "an unknown credential was served: $result"
# The web channel offers every object's deleteLater(); the bridge must survive it.
page_eval "new Promise((r) => new QWebChannel(qt.webChannelTransport, (ch) => { ch.objects.shell.deleteLater(); setTimeout(() => r(1), 300); }))" >/dev/null
result=$(bridge_call open '["file:///etc/passwd"]')
[[ $result == *'"ok":false'* ]] || fail "the bridge stopped answering after deleteLater: $result"
ok "the bridge refuses links, reads, writes and credentials outside its scope"

page_before=$(page_eval 'location.href')
page_eval "(() => { const a = document.createElement('a'); a.href = 'https://example.invalid/hilfe'; a.target = '_blank'; document.body.append(a); a.click(); return 1; })()" >/dev/null
for _ in $(seq 50); do grep -qsF "https://example.invalid/hilfe" "$opened" && break; sleep 0.2; done
grep -qsF "https://example.invalid/hilfe" "$opened" || fail "a _blank link was not handed to the system"
[ "$(page_eval 'location.href')" = "$page_before" ] || fail "the page navigated away"
ok "a _blank web link goes to the system's handler and the page stays"

# Web storage survives a restart; relaunch starts the program anew (and the new process becomes the first).
# The page clears localStorage when nobody is signed in (keeping the device id), so a record in IndexedDB of
# the same profile stands for "the storage persists".
idb='(mode, value) => new Promise((resolve, reject) => {
  const open = indexedDB.open("qv-smoke", 1);
  open.onupgradeneeded = () => open.result.createObjectStore("kv");
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const tx = open.result.transaction("kv", mode);
    const request = mode === "readwrite" ? tx.objectStore("kv").put(value, "k") : tx.objectStore("kv").get("k");
    tx.oncomplete = () => resolve(request.result ?? null);
    tx.onerror = () => reject(tx.error);
  };
})'
[ "$(page_eval "sessionStorage.setItem('qv-smoke', 'tab'); typeof BroadcastChannel")" = '"function"' ] ||
  fail "session storage or broadcast channels are missing"
page_eval "($idb)('readwrite', 'kept')" >/dev/null || fail "IndexedDB cannot be written"
loads=$(grep -c "page loaded: qvapp://" "$log")
old=$pid
# The program may end before its answer reaches the page.
result=$(bridge_call relaunch '[]' 2>&1) || true
[[ $result == *'"ok":false'* ]] && fail "relaunch failed: $result"
wait "$old" || true
pid=
for _ in $(seq 100); do
  for proc in /proc/[0-9]*; do
    [ "$(readlink "$proc/exe" 2>/dev/null)" = "$shell_program" ] && grep -qzx "HOME=$HOME" "$proc/environ" 2>/dev/null &&
      pid=${proc#/proc/}
  done
  [ -n "$pid" ] && break
  sleep 0.1
done
[ -n "$pid" ] || fail "no program was started by relaunch"
deadline=$((SECONDS + 60))
until [ "$(grep -c "page loaded: qvapp://" "$log")" -gt "$loads" ]; do
  [ $SECONDS -lt $deadline ] || fail "the relaunched program did not load the page"
  sleep 0.2
done
[ "$(page_eval "($idb)('readonly')")" = '"kept"' ] || fail "the profile's storage did not survive the restart"
ok "relaunch restarts the program and the profile's storage survives it"
"$shell_program" "quorvanta://i/AFTER-RELAUNCH" >>"$log" 2>&1 || fail "a second start after relaunch exited $?"
wait_for_log "scheme-request-received: com.quorvanta.mac://i/AFTER-RELAUNCH" 20 || fail "the relaunched program does not receive links"
ok "the relaunched program receives links"

echo "smoke: all checks passed"
