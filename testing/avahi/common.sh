# shellcheck shell=bash
# Shared by the avahi fixture scripts: names, paths and helpers. Sourced with the fixture
# directory as its only argument.
#
# Two network namespaces joined by a veth pair, each with its own avahi-daemon on its own
# private system bus: side "a" is where the tests browse and advertise, side "b" stands for
# another computer on the network. The daemons speak real multicast DNS over the veth link
# (Avahi ignores loopback, so one namespace alone would see nothing).
dir=$1
if [[ -z "$dir" ]]; then
    echo "usage: $0 <fixture directory>" >&2
    exit 2
fi
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

# Names derived from the fixture directory, so two build trees never share a namespace.
# Interface names hold at most 15 bytes.
tag=$(printf '%s' "$dir" | sha256sum | cut -c1-8)
ns_a="brimvale-avahi-$tag-a"
ns_b="brimvale-avahi-$tag-b"
veth_a="bva$tag"
veth_b="bvb$tag"
address_a=10.231.7.1
address_b=10.231.7.2

# A Unix socket path holds at most 107 bytes.
if ((${#dir} + 6 > 107)); then
    echo "the fixture directory $dir is too long for a D-Bus socket path; use a shorter build directory" >&2
    exit 1
fi

# Is the process of pid file $1 still running the program whose name starts with $2? Guards
# against signalling an unrelated process that reused the number.
pid_alive() {
    local pid
    [[ -f "$1" ]] || return 1
    pid=$(<"$1")
    [[ "$pid" =~ ^[0-9]+$ ]] || return 1
    [[ "$(cat "/proc/$pid/comm" 2>/dev/null)" == "$2"* ]] || return 1
    ! grep -q '^State:[[:space:]]*Z' "/proc/$pid/status" 2>/dev/null
}

stop_pid() {
    local file=$1 comm=$2 pid
    if pid_alive "$file" "$comm"; then
        pid=$(<"$file")
        kill -TERM "$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            pid_alive "$file" "$comm" || break
            sleep 0.1
        done
        if pid_alive "$file" "$comm"; then
            kill -KILL "$pid" 2>/dev/null || true
        fi
    fi
    rm -f "$file"
}

# The avahi server state of side $1 over its bus: 2 is "running" (host name established).
avahi_running() {
    DBUS_SYSTEM_BUS_ADDRESS="unix:path=$dir/$1/bus" dbus-send --system --print-reply \
        --dest=org.freedesktop.Avahi / org.freedesktop.Avahi.Server.GetState 2>/dev/null |
        grep -q 'int32 2'
}
