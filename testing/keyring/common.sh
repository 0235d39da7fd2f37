# shellcheck shell=bash
# Shared by the keyring fixture scripts: the private session's environment and helpers.
# Sourced with the fixture directory as its only argument.
dir=$1
if [[ -z "$dir" ]]; then
    echo "usage: $0 <fixture directory>" >&2
    exit 2
fi
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

# The same variables the tests get from the fixture's ENVIRONMENT.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/bus"
export HOME="$dir/home"
export XDG_DATA_HOME="$dir/data"
export XDG_RUNTIME_DIR="$dir/runtime"
# Nothing started here may reach the caller's display (xvfb-run sets one) or desktop bus.
unset DISPLAY WAYLAND_DISPLAY DBUS_SYSTEM_BUS_ADDRESS

name_has_owner() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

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

# gnome-keyring-daemon in the foreground of its own session, so its pid is known; --unlock
# reads the login password from stdin and creates the login keyring, unlocked, if it is new.
# A fixture started with --fresh (the file "fresh" in <dir>) gets no password: the daemon then
# creates no login keyring, so the store has no default collection, as on a new account whose
# keyring was never opened.
start_keyring() {
    if [[ -f "$dir/fresh" ]]; then
        setsid gnome-keyring-daemon --foreground --components=secrets \
            </dev/null >>"$dir/keyring.log" 2>&1 &
    else
        setsid gnome-keyring-daemon --foreground --unlock --components=secrets \
            <"$dir/password" >>"$dir/keyring.log" 2>&1 &
    fi
    echo $! >"$dir/keyring.pid"
    for _ in $(seq 100); do
        if name_has_owner org.freedesktop.secrets; then
            return 0
        fi
        # Our own child, so its number cannot have been reused; its name is not checked here
        # because until setsid has exec'd the daemon it is still "bash" or "setsid".
        if ! kill -0 "$(<"$dir/keyring.pid")" 2>/dev/null ||
            grep -q '^State:[[:space:]]*Z' "/proc/$(<"$dir/keyring.pid")/status" 2>/dev/null; then
            break
        fi
        sleep 0.1
    done
    echo "gnome-keyring-daemon did not provide org.freedesktop.secrets; its log:" >&2
    cat "$dir/keyring.log" >&2
    return 1
}

stop_keyring() {
    stop_pid "$dir/keyring.pid" gnome-keyring-d
    for _ in $(seq 50); do
        name_has_owner org.freedesktop.secrets || return 0
        sleep 0.1
    done
    echo "org.freedesktop.secrets is still owned after stopping gnome-keyring-daemon" >&2
    return 1
}
