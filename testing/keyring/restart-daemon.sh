#!/usr/bin/env bash
# Replaces the fixture's gnome-keyring-daemon with a new one on the same bus, which opens the
# login keyring unlocked again. Tests use it to see a client survive a restarted service and
# to undo a lock.
#   restart-daemon.sh <dir>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh" "$1"

stop_keyring
start_keyring
