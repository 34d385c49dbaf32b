#!/usr/bin/env bash
# Runs a test program under a private session bus with a private, unlocked gnome-keyring as the secret
# service. Exits 77 (a skip that ctest reports as such) when none can be started here.
set -uo pipefail
program=$1
shift
skip() { echo "SKIPPED: $1: the credential-store round trip did not run"; exit 77; }
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed"
command -v gnome-keyring-daemon >/dev/null || skip "gnome-keyring-daemon is not installed"

home=$(mktemp -d /tmp/qv-keyring.XXXXXX)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
export HOME=$home XDG_RUNTIME_DIR=$home/run XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config
unset DBUS_SESSION_BUS_ADDRESS

# The keyring gets a throw-away password; it only lives as long as this bus.
dbus-run-session -- bash -c '
  printf "%s" "test-only-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 77
  exec "$0" "$@"
' "$program" "$@" 2> >(grep -v "Failed to set fd limit" >&2)
status=$?
[ $status -eq 77 ] && skip "gnome-keyring-daemon could not start"
exit $status
