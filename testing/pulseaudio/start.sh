#!/usr/bin/env bash
# Starts a private PulseAudio daemon below $1: its own runtime folder, configuration and socket,
# two null outputs ("speakers", the default, and "headset") and a null input ("microphone").
# Works as root, as CI runs it.
set -euo pipefail
dir=$1
"$(dirname "$0")/stop.sh" "$dir" || true
rm -rf "$dir"
mkdir -p "$dir/runtime" "$dir/home" "$dir/config"
chmod 700 "$dir/runtime"
cat >"$dir/default.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/native
load-module module-null-sink sink_name=speakers rate=48000 sink_properties=device.description=Speakers
load-module module-null-sink sink_name=headset rate=48000 sink_properties=device.description=Headset
load-module module-null-source source_name=microphone rate=48000 channels=1
set-default-sink speakers
set-default-source microphone
PA
export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/config"
pulseaudio -n -F "$dir/default.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --disable-shm=yes --log-target=file:"$dir/log" >/dev/null 2>&1 &
echo $! >"$dir/pid"
for _ in $(seq 1 300); do
    if PULSE_SERVER="unix:$dir/native" pactl info >/dev/null 2>&1; then
        exit 0
    fi
    sleep 0.1
done
echo "pulseaudio did not start" >&2
cat "$dir/log" >&2 || true
exit 1
