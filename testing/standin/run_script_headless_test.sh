#!/usr/bin/env bash
# scripts/run on a machine with neither a display nor a desktop session, as on a server or in a
# container: it starts Xvfb and a session of its own with a keyring kept in the data folder, so
# a sign-in has a password store; the application starts and exits (--smoke), and a second run
# opens the same keyring with the same password. A third run has a display but still no session
# (as over ssh -X): it starts the session and keyring all the same, on that display.
#   run_script_headless_test.sh PATH-TO-scripts/run BUILD-DIR
set -euo pipefail
run=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export BRIMVALE_HOME="$work/home"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR BRIMVALE_SERVICE_ORIGIN

for attempt in first second; do
    status=0
    BRIMVALE_RUN_BUILD_DIR="$build" "$run" --smoke >"$work/out" 2>&1 || status=$?
    cat "$work/out"
    [[ $status -eq 0 ]] || { echo "the $attempt scripts/run exited with $status" >&2; exit 1; }
    grep -q "^run: no desktop session, starting a session bus and a keyring kept in $BRIMVALE_HOME/keyring\$" "$work/out" ||
        { echo "the $attempt run started no session of its own" >&2; exit 1; }
    [[ -s "$BRIMVALE_HOME/keyring/data/keyrings/login.keyring" ]] ||
        { echo "no login keyring after the $attempt run" >&2; exit 1; }
    [[ $(stat -c %a "$BRIMVALE_HOME/keyring/password") == 600 ]] || { echo "the keyring's password is readable by others" >&2; exit 1; }
    if [[ $attempt == first ]]; then
        cp "$BRIMVALE_HOME/keyring/password" "$work/first-password"
    else
        cmp -s "$work/first-password" "$BRIMVALE_HOME/keyring/password" || { echo "the keyring's password changed" >&2; exit 1; }
    fi
done
status=0
BRIMVALE_RUN_BUILD_DIR="$build" "$(dirname "$run")/with-xvfb" "$run" --smoke >"$work/out" 2>&1 || status=$?
cat "$work/out"
[[ $status -eq 0 ]] || { echo "the run on a display exited with $status" >&2; exit 1; }
grep -q "^run: no desktop session, starting a session bus and a keyring kept in $BRIMVALE_HOME/keyring\$" "$work/out" ||
    { echo "the run on a display without a session started no session of its own" >&2; exit 1; }
! grep -q "^run: no display found" "$work/out" || { echo "the run on a display started a display of its own" >&2; exit 1; }
cmp -s "$work/first-password" "$BRIMVALE_HOME/keyring/password" || { echo "the keyring's password changed" >&2; exit 1; }
# The keyring daemon stopped with the application.
for pid in $(pgrep -x gnome-keyring-d || true); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "XDG_DATA_HOME=$BRIMVALE_HOME/keyring/data"; then
        echo "the run's keyring daemon $pid is still running" >&2
        exit 1
    fi
done
echo "ok"
