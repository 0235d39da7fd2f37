#!/usr/bin/env bash
# Stops the fixture's gnome-keyring-daemon and leaves its bus running: a desktop session with no
# Secret Service on the bus. restart-daemon.sh brings the service back with its keyrings.
#   stop-daemon.sh <dir>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh" "$1"

stop_keyring
