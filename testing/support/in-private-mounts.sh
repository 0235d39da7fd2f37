#!/bin/sh
# Runs a command in a mount namespace of its own, so that what it mounts (a small tmpfs standing
# for a full disk) is seen by nobody else and goes with it, however it ends. Needs root, as CI has.
set -eu
exec unshare --mount --propagation private -- "$@"
