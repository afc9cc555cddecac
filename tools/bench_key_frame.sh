#!/bin/bash
# The delay from a key to the frame it changes in a turn, in the window
# (--window --scale 2) and full screen, beside the SDL floor program at the
# same sizes, all in one run under a private X server (Xvfb, 1920x1080, with
# openbox so that full screen is real). The game keeps its record as a
# player's would, in a folder on the disk (build/bench-state), started afresh
# each run. Each figure is the median (and range) of the delays from the key
# event to the next presented frame, as the programs log them with
# SKEL_FRAME_LOG; the ratio is to the floor's median. Prints figures; judges
# nothing.
#
#   tools/bench_key_frame.sh [GAME [OTHER_GAME...]]   (build/release/skelvandrium)
#
# Needs Xvfb, xdotool, openbox, and sdl_floor in build/release/tests/bench
# (or build/debug).

set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
GAMES=()
for game in "${@:-$ROOT/build/release/skelvandrium}"; do GAMES+=("$(realpath "$game")"); done
FLOOR=""
for dir in "$ROOT/build/release/tests/bench" "$ROOT/build/debug/tests/bench"; do
    [ -x "$dir/sdl_floor" ] && { FLOOR=$dir/sdl_floor; break; }
done
[ -n "$FLOOR" ] || { echo "bench_key_frame.sh: build sdl_floor first" >&2; exit 2; }
KEYS=${KEYS:-30}

WORK=$(mktemp -d)
STATE=$ROOT/build/bench-state
PIDS=()
cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$WORK" "$STATE"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
PIDS+=($!)
for _ in $(seq 200); do [ -s "$WORK/display" ] && break; sleep 0.05; done
DISPLAY=":$(head -n 1 "$WORK/display")"
export DISPLAY
export SDL_AUDIODRIVER=dummy
openbox --sm-disable >/dev/null 2>&1 &
PIDS+=($!)
sleep 1

count() { grep -c "^frame-log $2 " "$1" 2>/dev/null; }
wait_for() {  # LOG WHAT N
    for _ in $(seq 2000); do
        [ "$(count "$1" "$2")" -ge "$3" ] && return 0
        sleep 0.005
    done
    echo "bench_key_frame.sh: no $2 event $3" >&2
    return 1
}

# press_keys LOG PID NAME: KEYS keys into the focused window, each once the
# frame of the one before is out; prints the delays from each key event to
# the next present, in ms, one a line.
press_keys() {
    local log=$1 window
    window=$(xdotool search --pid "$2" | tail -n 1)
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    local i key presents keys
    for i in $(seq "$KEYS"); do
        key=Right
        [ $((i % 2)) = 0 ] && key=Left
        presents=$(count "$log" present)
        keys=$(count "$log" key)
        xdotool key "$key"
        wait_for "$log" present $((presents + 1)) || return 1
        sleep 0.05
        awk -v k=$((keys + 1)) -v p=$((presents + 1)) '
            $2 == "key" && ++nk == k { key = $3 }
            $2 == "present" && ++np == p { shown = $3 }
            END { if (key != "" && shown != "") printf "%.3f\n", (shown - key) * 1000 }' "$log"
    done
}

summary() {  # FLOOR_MEDIAN: min / median / max and the ratio of the median
    sort -n | awk -v floor="${1:-0}" '{ v[NR] = $1 } END {
        if (NR == 0) { print "no samples"; exit }
        m = v[int((NR + 1) / 2)]
        printf "min %.2f  median %.2f  max %.2f ms (%d keys)", v[1], m, v[NR], NR
        if (floor > 0) printf "   x%.2f the floor", m / floor
        printf "\n" }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) printf "%.3f", v[int((NR + 1) / 2)] }'; }

echo "Display $DISPLAY 1920x1080, openbox; $KEYS keys each"
declare -A FLOOR_MEDIAN
for size in "640 480" "1920 1080"; do
    log=$WORK/floor.log
    # shellcheck disable=SC2086
    "$FLOOR" nopad $size 2>"$log" &
    pid=$!
    PIDS+=("$pid")
    wait_for "$log" present 1
    sleep 0.5
    press_keys "$log" "$pid" >"$WORK/delays"
    kill "$pid"
    wait "$pid" 2>/dev/null
    FLOOR_MEDIAN[$size]=$(median <"$WORK/delays")
    printf '  SDL floor %-10s %s\n' "${size/ /x}" "$(summary <"$WORK/delays")"
done

for game in "${GAMES[@]}"; do
    echo "Game $game (a turn, the record kept):"
    for mode in window full; do
        rm -rf "$STATE"
        mkdir -p "$STATE"
        log=$WORK/game.log
        args=(--window --scale 2)
        size="640 480"
        if [ "$mode" = full ]; then
            args=()
            size="1920 1080"
        fi
        XDG_STATE_HOME=$STATE SKEL_FRAME_LOG=1 "$game" --time 12:00:00 "${args[@]}" 2>"$log" >/dev/null &
        pid=$!
        PIDS+=("$pid")
        wait_for "$log" present 1 || continue
        window=$(xdotool search --pid "$pid" | tail -n 1)
        xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
        waits=$(count "$log" wait)
        xdotool key 2
        wait_for "$log" wait $((waits + 1))
        sleep 1
        press_keys "$log" "$pid" >"$WORK/delays"
        kill -TERM "$pid"
        wait "$pid" 2>/dev/null
        printf '  %-6s %s\n' "$mode" "$(summary "${FLOOR_MEDIAN[$size]}" <"$WORK/delays")"
    done
done
