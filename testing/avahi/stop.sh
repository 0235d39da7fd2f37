#!/usr/bin/env bash
# Cleanup of the "avahi" test fixture: stops what start.sh started below <dir> and deletes its
# network namespaces (the veth pair goes with them). Safe to run when nothing is left.
#   stop.sh <dir>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh" "$1"

for side in a b; do
    stop_pid "$dir/$side/avahi.pid" avahi-daemon
    stop_pid "$dir/$side/dbus.pid" dbus-daemon
done
for ns in "$ns_a" "$ns_b"; do
    if ip netns list | grep -qw "^$ns"; then
        ip netns delete "$ns" || echo "could not delete the network namespace $ns" >&2
    fi
done
exit 0
