#!/usr/bin/env bash
# A stop signal while tones play ends the window normally, also with a sound
# server behind SDL's audio: a private pulseaudio server with a null sink,
# the refused-card tune sounding over and over, SIGTERM once the server has
# the game's sound and the frame log has told of a tone drawn at random
# among the first ten, a few times. How long each stop took is printed as a
# figure, not judged (a run that waits for the audio thread to drain what it
# has buffered takes from half a second to well over a second); a game that
# never ends is stopped by CTest's timeout.
#
#   stop_during_tones_test.sh GAME

GAME=$1
source "$(dirname "$0")/x_session.sh"
require pulseaudio pactl
readonly kTries=8

PULSE_PID=""
stop_pulse() {
    [ -n "$PULSE_PID" ] && kill "$PULSE_PID" 2>/dev/null && wait "$PULSE_PID" 2>/dev/null
    PULSE_PID=""
}
trap 'stop_pulse; cleanup' EXIT

export HOME="$WORK/home" PULSE_RUNTIME_PATH="$WORK/pulse"
mkdir -p "$HOME" "$PULSE_RUNTIME_PATH"
export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit -L module-null-sink \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$PULSE_RUNTIME_PATH/native" \
    >"$WORK/pulse.log" 2>&1 &
PULSE_PID=$!
until [ -S "$PULSE_RUNTIME_PATH/native" ]; do
    kill -0 "$PULSE_PID" 2>/dev/null || fail "pulseaudio did not start: $(cat "$WORK/pulse.log")"
    sleep 0.05
done

start_x
keys="2"
for _ in $(seq 2000); do keys+=" Enter"; done
printf '%s' "$keys" >"$WORK/keys"
longest=0
for try in $(seq "$kTries"); do
    set -m
    SKEL_FRAME_LOG=1 "$GAME" --window --time "$RUN_TIME" --keys-file "$WORK/keys" >/dev/null \
        2>"$WORK/game.err" &
    GAME_PID=$!
    set +m
    tone=$((1 + RANDOM % 10))
    until [ -n "$(pactl list short sink-inputs 2>/dev/null)" ] &&
        [ "$(grep -c '^frame-log tone ' "$WORK/game.err")" -ge "$tone" ]; do
        kill -0 "$GAME_PID" 2>/dev/null ||
            fail "try $try: the game ended before tone $tone reached the server: $(cat "$WORK/game.err")"
        sleep 0.01
    done
    start=$(date +%s%N)
    kill -TERM "$GAME_PID"
    wait "$GAME_PID"
    status=$?
    took=$((($(date +%s%N) - start) / 1000000))
    GAME_PID=""
    [ "$status" = 0 ] || fail "try $try: exit status $status after SIGTERM: $(cat "$WORK/game.err")"
    [ "$took" -gt "$longest" ] && longest=$took
done
echo "the longest of $kTries stops during tones: $longest ms (a figure, not judged)"
echo "PASS"
