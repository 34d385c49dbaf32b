#!/usr/bin/env bash
# Starts the back end on 127.0.0.1:8080, then the desktop shell (or, without a display,
# serves the web build on http://127.0.0.1:4200) in the foreground, so Ctrl-C reaches it; the back end
# is stopped when it ends.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
data=${QV_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/quorvanta}
mkdir -p "$data"

pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -n "${keyring:-}" ] && rm -rf "$keyring"
  return 0
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Local data: SQLite database, mail/SMS outbox and a demo account (QV_DEMO_ACCOUNT=EMAIL:PASSWORD overrides it).
echo "run: mail and SMS are written to $data/outbox"
# Links in local mail open the local web build.
"$build/backend/quorvanta-backend" --listen 127.0.0.1:8080 --database "sqlite:$data/quorvanta.db" \
  --outbox "$data/outbox" --public-url http://127.0.0.1:4200 \
  --demo-account "${QV_DEMO_ACCOUNT:-demo@quorvanta.local:demo-passwort}" &
pids+=($!)

if [ -n "${DISPLAY:-}" ] && [ -x "$build/desktop-shell/quorvanta" ]; then
  # The web view's sandbox refuses to run as root; a normal user keeps it.
  [ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
  echo "run: starting the desktop shell on $DISPLAY"
  if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    # No desktop session (a bare X server): the shell keeps the sign-in in a private keyring on a private
    # bus that live as long as this run, unlocked with a random password.
    keyring=$(mktemp -d /tmp/qv-keyring.XXXXXX)
    dbus-run-session -- bash -c '
      head -c 24 /dev/urandom | base64 | tr -d "\n" |
        XDG_DATA_HOME="$0" gnome-keyring-daemon --unlock --components=secrets >/dev/null
      exec "$@"' "$keyring" "$build/desktop-shell/quorvanta" "$@"
  else
    "$build/desktop-shell/quorvanta" "$@"
  fi
else
  echo "run: no display (DISPLAY is not set); serving the web build on http://127.0.0.1:4200"
  node node_modules/vite/bin/vite.js preview apps/web-app --outDir dist/web --host 127.0.0.1 --port 4200 --strictPort
fi
