#!/usr/bin/env bash
# Runs the keyring tests on a private session bus: first with no secret service on it, then
# with GNOME Keyring (unlocked, in a throwaway home) answering as the Secret Service.
# Usage: tests/platform/secret_service_test.sh PATH/TO/secret_service_tests
set -euo pipefail
tests="$1"
work=$(mktemp -d "${TMPDIR:-/tmp}/dialbridge-keyring-XXXXXX")
bus_pid="" keyring_pid=""
cleanup() {
  [[ -n "$keyring_pid" ]] && kill "$keyring_pid" 2>/dev/null || true
  [[ -n "$bus_pid" ]] && kill "$bus_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for program in dbus-daemon gnome-keyring-daemon; do
  command -v "$program" >/dev/null || { echo "secret service test: $program is missing (scripts/packages.txt)" >&2; exit 1; }
done

export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# A bus of our own that starts no services, so nothing answers unless started here.
cat >"$work/bus.conf" <<CONF
<busconfig>
  <type>session</type>
  <listen>unix:path=$work/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=3 3>"$work/address" 2>"$work/bus.log" &
bus_pid=$!
for _ in $(seq 100); do [[ -s "$work/address" ]] && break; sleep 0.05; done
[[ -s "$work/address" ]] || { cat "$work/bus.log"; echo "secret service test: the bus did not start" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"

DIALBRIDGE_TEST_SECRET_SERVICE=none "$tests"

# A password unlocks (and makes) the login keyring, which becomes the default collection.
printf 'test-password' | gnome-keyring-daemon --foreground --unlock --components=secrets >"$work/keyring.log" 2>&1 &
keyring_pid=$!
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true" && break
  sleep 0.1
done
DIALBRIDGE_TEST_SECRET_SERVICE=gnome-keyring "$tests"
