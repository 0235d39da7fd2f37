#!/usr/bin/env bash
# Stops the daemon start.sh started below $1.
set -uo pipefail
dir=$1
if [[ -f "$dir/pid" ]]; then
    pid=$(cat "$dir/pid")
    kill "$pid" 2>/dev/null && for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    rm -f "$dir/pid"
fi
exit 0
