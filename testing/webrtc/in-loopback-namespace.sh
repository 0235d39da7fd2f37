#!/bin/sh
# Runs a command in a network namespace of its own whose only interface is loopback, so a program
# that reaches out by itself (a browser's name lookups and device discovery) reaches nothing
# beyond this machine. Needs root, as CI has.
set -eu
exec unshare --net -- sh -c 'ip link set lo up && exec "$@"' in-loopback-namespace "$@"
