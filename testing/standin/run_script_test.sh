#!/usr/bin/env bash
# Runs scripts/run as a user would, on an already built tree, with the application's --smoke
# option (it shows its main window and exits): the stand-in comes up first, the application is
# told its address and reports it, and the stand-in is gone once the application has exited.
# With BRIMVALE_SERVICE_ORIGIN already set, no stand-in is started and that address is used.
#   run_script_test.sh PATH-TO-scripts/run BUILD-DIR
set -euo pipefail
run=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The stand-in keeps its state here, not in the user's data folder.
export BRIMVALE_STANDIN_STATE="$work/standin"
[[ -x "$build/bin/brimvale" ]] || { echo "the application is not built in $build" >&2; exit 1; }

status=0
BRIMVALE_RUN_BUILD_DIR="$build" "$run" --smoke >"$work/out" 2>&1 || status=$?
cat "$work/out"
[[ $status -eq 0 ]] || { echo "scripts/run exited with $status" >&2; exit 1; }
origin=$(sed -n 's/^run: account service stand-in at \(https:\/\/127\.0\.0\.1:[0-9]*\)$/\1/p' "$work/out")
[[ -n "$origin" ]] || { echo "no stand-in address reported" >&2; exit 1; }
grep -q "^standin ready origin=$origin ca=" "$work/out" || { echo "the stand-in's own line is missing" >&2; exit 1; }
grep -q "account service: local $origin\$" "$work/out" || { echo "the application did not use $origin" >&2; exit 1; }
grep -q "account service trusts the authorities in " "$work/out" || { echo "the application was not given the CA" >&2; exit 1; }
# Stopped with the application: nothing listens there any more.
if curl --silent --insecure --max-time 5 --output /dev/null "$origin/v1/auth/turnstile"; then
    echo "the stand-in still answers after the application exited" >&2
    exit 1
fi
[[ -s "$BRIMVALE_STANDIN_STATE/standin-ca.pem" && -s "$BRIMVALE_STANDIN_STATE/port" ]] ||
    { echo "the stand-in kept nothing in $BRIMVALE_STANDIN_STATE" >&2; exit 1; }
cp "$BRIMVALE_STANDIN_STATE/standin-ca.pem" "$work/first-ca.pem"

# A second run finds the stand-in with the same authority (and, unless another program took the
# port meanwhile, at the same address).
status=0
BRIMVALE_RUN_BUILD_DIR="$build" "$run" --smoke >"$work/out" 2>&1 || status=$?
cat "$work/out"
[[ $status -eq 0 ]] || { echo "the second scripts/run exited with $status" >&2; exit 1; }
cmp -s "$work/first-ca.pem" "$BRIMVALE_STANDIN_STATE/standin-ca.pem" || { echo "the authority changed" >&2; exit 1; }

status=0
BRIMVALE_RUN_BUILD_DIR="$build" BRIMVALE_SERVICE_ORIGIN=https://127.0.0.1:9 "$run" --smoke >"$work/out" 2>&1 || status=$?
cat "$work/out"
[[ $status -eq 0 ]] || { echo "scripts/run exited with $status" >&2; exit 1; }
if grep -q "stand-in" "$work/out"; then
    echo "a stand-in was started although an address was given" >&2
    exit 1
fi
grep -q "account service: local https://127.0.0.1:9\$" "$work/out" || { echo "the given address was not used" >&2; exit 1; }
echo "ok"
