# Sourced by the scripts that start a command inside something they set up (a display, a session
# bus): the command runs as a child, a SIGTERM, SIGINT or SIGHUP the script gets goes to it, and
# the script goes on only once the command has ended, so what it set up is taken down after the
# command has quit, not under it.
#   run_forwarding_signals COMMAND [ARGUMENTS...]    (its status is the command's)
run_forwarding_signals() {
    # A command started in the background ignores SIGINT unless told otherwise, and would then
    # miss an interrupt from the terminal; it keeps this shell's standard input.
    (
        trap - INT QUIT
        exec "$@"
    ) <&0 &
    local command_pid=$!
    local signal
    for signal in TERM INT HUP; do
        trap "kill -$signal $command_pid 2>/dev/null || true" "$signal"
    done
    # A signal interrupts the wait: the command is waited for until it has ended.
    while kill -0 "$command_pid" 2>/dev/null; do
        wait "$command_pid" || true
    done
    local status=0
    wait "$command_pid" || status=$?
    return "$status"
}
