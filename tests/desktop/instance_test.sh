#!/usr/bin/env bash
# One app per home, tested with real processes: a second start hands over and exits, a lock
# left by a killed copy is taken over, two copies started together on a fresh home leave one.
# The command line writes to a home only while the app does not hold it.
# Usage: tests/desktop/instance_test.sh PATH/TO/dialbridge PATH/TO/dialbridge-cli
#        (ctest runs it as desktop.OneInstancePerHome)
set -euo pipefail
app="$1"
cli="$2"
work=$(mktemp -d "${TMPDIR:-/tmp}/dialbridge-instance-XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "instance test: $*" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen HOME="$work/user"
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$HOME"

# start NAME HOME [args...]: the app in the background, its log in $work/NAME.log, pid in $started
start() {
  local name="$1" home="$2"
  shift 2
  "$app" --home "$home" --verbose "$@" >"$work/$name.log" 2>&1 &
  started=$!
  pids+=("$started")
}
# wait_for NAME TEXT: until the log holds TEXT (60 s at most)
wait_for() {
  for _ in $(seq 600); do
    grep -q -- "$2" "$work/$1.log" && return 0
    sleep 0.1
  done
  tail -20 "$work/$1.log" >&2
  fail "$1 never logged '$2'"
}
# finishes PID: the exit status of a copy that must end by itself within 60 s
finishes() {
  for _ in $(seq 600); do
    kill -0 "$1" 2>/dev/null || { wait "$1"; return $?; }
    sleep 0.1
  done
  fail "pid $1 did not exit"
}

# A second start with the same home hands its arguments to the first and exits 0.
start first "$work/home"
first=$started
wait_for first "first frame at"
start second "$work/home" --gateway http://gw.example.com:8080
second=$started
status=0; finishes "$second" || status=$?
[[ $status -eq 0 ]] || { cat "$work/second.log"; fail "the second start exited with $status"; }
grep -q "already running on $work/home" "$work/second.log" || fail "the second start did not say where it went"
wait_for first "a second start handed over: --home $work/home --verbose --gateway http://gw.example.com:8080"
kill -0 "$first" || fail "the first copy stopped"
echo "second start hands over: ok"

# A screenshot of a home in use is refused rather than handed over.
status=0; "$app" --home "$work/home" --screenshot "$work/shot.png" >"$work/shot.log" 2>&1 || status=$?
[[ $status -eq 1 ]] && grep -q "in use by a running Dialbridge (pid $first)" "$work/shot.log" \
  || { cat "$work/shot.log"; fail "a screenshot on a home in use gave $status"; }
echo "screenshot on a home in use: refused, ok"

# The command line checks a login but does not write beside the running app.
status=0
DIALBRIDGE_PASSWORD=host123 "$cli" --home "$work/home" --embedded login host >"$work/cli.log" 2>&1 || status=$?
[[ $status -eq 4 ]] && grep -q "pid $first" "$work/cli.log" || { cat "$work/cli.log"; fail "login beside the app gave $status"; }
! grep -q '"host"' "$work/home/Documents/"*.dat 2>/dev/null || fail "login beside the app wrote the account"
echo "command line beside the app: writes nothing, ok"

# A copy that died leaves its lock behind; the next start takes the home over.
kill -KILL "$first"
{ wait "$first"; } 2>/dev/null || true
DIALBRIDGE_PASSWORD=host123 "$cli" --home "$work/home" --embedded login host >"$work/cli.log" 2>&1 \
  || { cat "$work/cli.log"; fail "login after the app died failed"; }
[[ ! -e "$work/home/dialbridge.lock" ]] || fail "the command line left its lock"
echo "command line after a killed app: takes the lock over and lets go, ok"
start third "$work/home"
third=$started
wait_for third "first frame at"
grep -q "holding the home" "$work/third.log" || fail "the third start does not hold the home"
kill -KILL "$third"
{ wait "$third"; } 2>/dev/null || true
echo "lock of a killed copy taken over: ok"

# Two copies started together on a fresh home: one runs, one hands over, one device id.
start left "$work/fresh"
left=$started
start right "$work/fresh"
right=$started
runner=""
for _ in $(seq 600); do
  if grep -q "first frame at" "$work/left.log"; then runner=left; break; fi
  if grep -q "first frame at" "$work/right.log"; then runner=right; break; fi
  sleep 0.1
done
[[ -n "$runner" ]] || { cat "$work/left.log" "$work/right.log"; fail "neither copy drew"; }
other=$([[ $runner == left ]] && echo right || echo left)
other_pid=$([[ $runner == left ]] && echo "$right" || echo "$left")
status=0; finishes "$other_pid" || status=$?
[[ $status -eq 0 ]] && grep -q "already running" "$work/$other.log" \
  || { cat "$work/$other.log"; fail "the other copy ($other) gave $status"; }
for _ in $(seq 100); do grep -q UUIDKEY "$work/fresh/settings.json" 2>/dev/null && break; sleep 0.1; done
[[ $(grep -o '"UUIDKEY"' "$work/fresh/settings.json" | wc -l) -eq 1 ]] || fail "no single device id"
echo "two copies at once on a fresh home: one runs, ok"
echo "instance test: passed"
