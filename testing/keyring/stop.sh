#!/usr/bin/env bash
# Cleanup of the "keyring" test fixture: stops the daemons start.sh left running in <dir>.
#   stop.sh <dir>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh" "$1"

stop_pid "$dir/keyring.pid" gnome-keyring-d
stop_pid "$dir/dbus.pid" dbus-daemon
