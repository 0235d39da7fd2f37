#!/usr/bin/env bash
# Setup of the "avahi" test fixture (see common.sh): two network namespaces joined by a veth
# pair in 10.231.7.0/24, and on each side a private system bus and an avahi-daemon, all below
# <dir>. Side "a" is the bus the tests use (DBUS_SYSTEM_BUS_ADDRESS), side "b" the other
# computer's.
#   start.sh <dir>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh" "$1"

# A run that was interrupted may have left its daemons and namespaces behind.
"$here/stop.sh" "$dir"
rm -rf "$dir"
mkdir -p "$dir"
trap 'status=$?; if ((status != 0)); then "$here/stop.sh" "$dir"; fi' EXIT

ip netns add "$ns_a"
ip netns add "$ns_b"
ip link add "$veth_a" netns "$ns_a" type veth peer name "$veth_b" netns "$ns_b"
ip -n "$ns_a" address add "$address_a/24" dev "$veth_a"
ip -n "$ns_b" address add "$address_b/24" dev "$veth_b"
for side in a b; do
    ns_var="ns_$side" veth_var="veth_$side"
    ip -n "${!ns_var}" link set lo up
    ip -n "${!ns_var}" link set "${!veth_var}" up multicast on
done

start_side() {
    local side=$1 ns=$2 veth=$3 sd="$dir/$1"
    mkdir -p "$sd"
    # The system bus configuration of this machine, listening on our own socket, run as
    # ourselves, without activation helpers, pid file or syslog. Its policy files (Avahi's
    # among them) still apply.
    sed -e "s|<listen>.*</listen>|<listen>unix:path=$sd/bus</listen>|" \
        -e '/<user>/d' -e '/<fork\/>/d' -e '/<pidfile>/d' -e '/<syslog\/>/d' \
        -e '/<servicehelper>/d' -e '/<standard_system_servicedirs\/>/d' \
        -e 's|<includedir>system.d</includedir>|<includedir>/usr/share/dbus-1/system.d</includedir>|' \
        /usr/share/dbus-1/system.conf >"$sd/bus.conf"
    dbus-daemon --config-file="$sd/bus.conf" --fork --print-pid >"$sd/dbus.pid" 2>"$sd/dbus.log" </dev/null

    cat >"$sd/avahi-daemon.conf" <<CONF
[server]
host-name=brimvale-fixture-$side
domain-name=local
use-ipv4=yes
use-ipv6=yes
allow-interfaces=$veth
enable-dbus=yes
ratelimit-interval-usec=1000000
ratelimit-burst=1000

[wide-area]
enable-wide-area=no

[publish]
publish-hinfo=no
publish-workstation=no

[reflector]
enable-reflector=no

[rlimits]
CONF
    # "ip netns exec" gives the daemon a mount namespace of its own; a fresh /run inside it
    # keeps the daemon's fixed pid and socket paths apart from the machine's and the other side's.
    DBUS_SYSTEM_BUS_ADDRESS="unix:path=$sd/bus" setsid ip netns exec "$ns" sh -c \
        'mount -t tmpfs brimvale-avahi-run /run && mkdir -p /run/avahi-daemon &&
         exec avahi-daemon --file="$1" --no-drop-root --no-chroot --no-rlimits --no-proc-title' \
        sh "$sd/avahi-daemon.conf" >"$sd/avahi.log" 2>&1 </dev/null &
    echo $! >"$sd/avahi.pid"
}

start_side a "$ns_a" "$veth_a"
start_side b "$ns_b" "$veth_b"

for side in a b; do
    for _ in $(seq 150); do
        avahi_running "$side" && break
        # Until the exec the pid is setsid's, ip's or sh's (a loaded machine takes a while over
        # the mount): only a process that is gone, or a zombie, has failed.
        state=$(ps -o stat= -p "$(<"$dir/$side/avahi.pid")" 2>/dev/null) || break
        [[ -n "$state" && "$state" != Z* ]] || break
        sleep 0.1
    done
    if ! avahi_running "$side"; then
        echo "avahi-daemon of side $side did not reach the running state; its log:" >&2
        cat "$dir/$side/avahi.log" >&2
        exit 1
    fi
done
echo "avahi fixture ready: DBUS_SYSTEM_BUS_ADDRESS=unix:path=$dir/a/bus, peer at $address_b"
