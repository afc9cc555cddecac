#!/bin/bash
# The delays from keys to their frames while the speaker lets its audio
# device go after a tone, for each of SDL's audio drivers named (default
# pulseaudio, alsa and disk), against a private pulseaudio with a null sink
# (which plays in real time) and a private X server (Xvfb). In a turn
# (--time 12:00:00 deals a first card that may not be laid) Enter is refused
# with two tones; from the moment the game waits again, cursor keys are sent
# for SPAN ms, each once the frame of the one before is out, and the delay
# from sending each to the frame it changes is noted. The device is let go
# somewhere in that span, at a moment that differs from round to round, so
# the keys are sent all through it. Each round then waits for quiet. "quiet"
# is the same burst of keys with no tone for seconds before. Figures are
# median and worst in ms, and how many keys took longer than a frame at 60 Hz
# (16.7 ms); a key is timed from just before xdotool is started, so a few ms
# of each are xdotool's own. Then, the speaker long quiet, the game's threads
# and their wakes a second over QUIET seconds at the prompt. Prints figures;
# judges nothing.
#
#   tools/bench_tone_release.sh [GAME [OTHER_GAME...]]  (build/release/skelvandrium)
#
# Environment: DRIVERS ("pulseaudio alsa disk"), ROUNDS (5), SPAN (1500),
# QUIET (5).
# Needs Xvfb, xdotool, pulseaudio (with pactl) and, for alsa, ALSA's pulse
# plugin.

set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
GAMES=()
for game in "${@:-$ROOT/build/release/skelvandrium}"; do GAMES+=("$(realpath "$game")"); done
DRIVERS=${DRIVERS:-pulseaudio alsa disk}
ROUNDS=${ROUNDS:-5}
SPAN=${SPAN:-1500}
QUIET=${QUIET:-5}
for tool in Xvfb xdotool pulseaudio pactl; do
    command -v "$tool" >/dev/null || { echo "bench_tone_release.sh: $tool is not installed" >&2; exit 2; }
done

# shellcheck source=tools/private_pulse.sh
source "$(dirname "$0")/private_pulse.sh"
WORK=$(mktemp -d)
PIDS=()
cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$WORK"
}
trap cleanup EXIT

mkdir -p "$WORK/home" "$WORK/run" "$WORK/state"
export HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/run"
start_private_pulse "$WORK" || exit 1

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
PIDS+=($!)
for _ in $(seq 200); do [ -s "$WORK/display" ] && break; sleep 0.05; done
DISPLAY=":$(head -n 1 "$WORK/display")"
export DISPLAY

count() { grep -c "^frame-log $2 " "$1" 2>/dev/null; }
wait_for() {  # LOG WHAT N
    for _ in $(seq 4000); do
        [ "$(count "$1" "$2")" -ge "$3" ] && return 0
        sleep 0.005
    done
    echo "bench_tone_release.sh: no $2 event $3" >&2
    return 1
}
nth_time() { awk -v what="$2" -v n="$3" '$2 == what && ++k == n { print $3; exit }' "$1"; }
now() { date +%s.%N; }

# key_delay LOG KEY: sends KEY, prints ms from sending it to the next present.
key_delay() {
    local presents sent shown
    presents=$(count "$1" present)
    sent=$(now)
    xdotool key "$2"
    wait_for "$1" present $((presents + 1)) || return 1
    shown=$(nth_time "$1" present $((presents + 1)))
    awk -v a="$sent" -v b="$shown" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }'
}

# burst LOG FROM: keys until SPAN ms after the time FROM, one delay a line.
burst() {
    local until
    until=$(awk -v from="$2" -v span="$SPAN" 'BEGIN { printf "%.6f", from + span / 1000 }')
    while awk -v t="$(now)" -v u="$until" 'BEGIN { exit !(t < u) }'; do
        key_delay "$1" "$key" || return 1
        [ "$key" = Right ] && key=Left || key=Right
    done
}

# switches PID: the voluntary context switches of all the process's threads.
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}

summary() {
    sort -n | awk '{ v[NR] = $1; if ($1 > 16.7) late++ } END {
        if (NR == 0) { print "no samples"; exit }
        printf "median %5.1f  worst %6.1f  over a frame %3d of %3d", v[int((NR + 1) / 2)], v[NR], late, NR }'
}

echo "Display $DISPLAY, pulseaudio null sink; $ROUNDS rounds of keys for $SPAN ms; ms from sending a key to its frame"
for game in "${GAMES[@]}"; do
    echo "Game $game"
    for driver in $DRIVERS; do
        rm -rf "$WORK/state"
        mkdir -p "$WORK/state"
        log=$WORK/game.log
        XDG_STATE_HOME=$WORK/state SKEL_FRAME_LOG=1 SDL_AUDIODRIVER=$driver \
            SDL_DISKAUDIOFILE=/dev/null "$game" --time 12:00:00 --window --scale 2 2>"$log" >/dev/null &
        pid=$!
        PIDS+=("$pid")
        wait_for "$log" present 1 || continue
        window=$(xdotool search --pid "$pid" | tail -n 1)
        xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
        waits=$(count "$log" wait)
        xdotool key 2
        wait_for "$log" wait $((waits + 1)) || continue
        sleep 1
        key=Right
        : >"$WORK/quiet"
        : >"$WORK/delays"
        for _ in $(seq "$ROUNDS"); do
            burst "$log" "$(now)" >>"$WORK/quiet"
            sleep 1
            waits=$(count "$log" wait)
            tones=$(count "$log" tone)
            xdotool key Return
            wait_for "$log" tone $((tones + 2)) || break
            wait_for "$log" wait $((waits + 1)) || break
            burst "$log" "$(nth_time "$log" wait $((waits + 1)))" >>"$WORK/delays"
            # The speaker has let its device go well before this.
            sleep 2
        done
        printf '  %-10s quiet:     %s\n' "$driver" "$(summary <"$WORK/quiet")"
        printf '  %-10s after tone: %s\n' "" "$(summary <"$WORK/delays")"
        # Waiting for a key once the speaker has let go: wakes a second.
        before=$(switches "$pid")
        sleep "$QUIET"
        after=$(switches "$pid")
        printf '  %-10s then at the prompt: %d threads, %.1f wakes a second\n' "" \
            "$(find /proc/"$pid"/task -mindepth 1 -maxdepth 1 | wc -l)" \
            "$(awk -v a="$before" -v b="$after" -v s="$QUIET" 'BEGIN { print (b - a) / s }')"
        kill -TERM "$pid"
        wait "$pid" 2>/dev/null
    done
done
