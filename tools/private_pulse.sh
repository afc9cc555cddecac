# Sourced by the benchmark scripts that need real sound: starts a private
# pulseaudio whose only sink is a null one, on a socket in the folder given,
# points PULSE_SERVER at it and adds its process to the caller's PIDS (which
# the caller's cleanup kills). Returns 1, its log's last lines on standard
# error, if it does not answer within five seconds.
#   start_private_pulse WORK
# shellcheck shell=bash
start_private_pulse() {
    local work=$1
    export PULSE_SERVER="unix:$work/pulse.sock"
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
        -L "module-null-sink sink_name=nothing" \
        -L "module-native-protocol-unix socket=$work/pulse.sock auth-anonymous=1" \
        >"$work/pulse.log" 2>&1 &
    PIDS+=($!)
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    echo "${0##*/}: pulseaudio did not start: $(tail -n 3 "$work/pulse.log")" >&2
    return 1
}
