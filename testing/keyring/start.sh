#!/usr/bin/env bash
# Setup of the "keyring" test fixture: a private D-Bus session bus and a gnome-keyring-daemon
# serving org.freedesktop.secrets on it with an unlocked login keyring, all below <dir>; with
# --fresh, a keyring that was never opened: no login keyring and so no default collection.
#   start.sh <dir> [--fresh]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh" "$1"

# A run that was interrupted may have left its daemons behind.
"$here/stop.sh" "$dir"
rm -rf "$dir"
mkdir -p "$dir/home" "$dir/data" "$dir/runtime" "$dir/services"
chmod 700 "$dir" "$dir/runtime"

# A Unix socket path holds at most 107 bytes.
if ((${#dir} + 4 > 107)); then
    echo "the fixture directory $dir is too long for a D-Bus socket path; use a shorter build directory" >&2
    exit 1
fi

# The bus activates nothing (its only service folder is empty): no desktop service can start
# here, and an unlock prompt cannot be shown, as on a machine without a prompter.
cat >"$dir/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$dir/bus</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$dir/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$dir/bus.conf" --fork --print-pid >"$dir/dbus.pid" 2>"$dir/dbus.log" </dev/null
if [[ "${2:-}" == "--fresh" ]]; then
    touch "$dir/fresh"
fi
printf 'brimvale-test-login' >"$dir/password"
chmod 600 "$dir/password"
start_keyring
echo "keyring fixture ready: DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"
