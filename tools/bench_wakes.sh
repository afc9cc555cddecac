#!/bin/bash
# How often the waiting window wakes, and what a pad press costs, beside an
# SDL floor program, under a private X server (Xvfb). For each game (the
# first is the one measured, any others are printed beside it, e.g. an older
# build): wakes a second and CPU at the menu and in a turn, with and without
# --speech (against the stand-in speech service), with and without a pad
# (SDL's virtual controller, plugged in through LD_PRELOAD); then, with the
# pad, the delay from a press to the frame it changes in a turn. Prints
# figures; passes or fails nothing.
#
#   tools/bench_wakes.sh [GAME [OTHER_GAME...]]
#
# GAME defaults to build/release/skelvandrium. The floor program and the
# stand-in pad come from build/release/tests/bench (or build/debug). Wakes
# are voluntary context switches of all the process's threads; "main" is the
# main thread's alone. Needs Xvfb, xdotool, python3.

set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
GAMES=()
for game in "${@:-$ROOT/build/release/skelvandrium}"; do
    GAMES+=("$(realpath "$game")")
done
BENCH=""
for dir in "$ROOT/build/release/tests/bench" "$ROOT/build/debug/tests/bench"; do
    [ -x "$dir/sdl_floor" ] && [ -f "$dir/libvirtual_pad.so" ] && { BENCH=$dir; break; }
done
[ -n "$BENCH" ] || { echo "bench_wakes.sh: build sdl_floor and virtual_pad first" >&2; exit 2; }
SECONDS_MEASURED=${SECONDS_MEASURED:-5}

WORK=$(mktemp -d)
PIDS=()
cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
PIDS+=($!)
for _ in $(seq 200); do [ -s "$WORK/display" ] && break; sleep 0.05; done
DISPLAY=":$(head -n 1 "$WORK/display")"
export DISPLAY
export SDL_AUDIODRIVER=dummy
export SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1
export SPEECHD_ADDRESS="unix_socket:$WORK/speech.sock"
export SPEECHD_CMD=/bin/false
python3 "$ROOT/tests/narration/speech_standin.py" "$WORK/speech.sock" log "$WORK/speech.log" &
PIDS+=($!)
for _ in $(seq 200); do [ -S "$WORK/speech.sock" ] && break; sleep 0.05; done

count() { grep -c "^frame-log $2 " "$1" 2>/dev/null; }

# wait_for LOG WHAT N: until the log holds N events WHAT.
wait_for() {
    for _ in $(seq 2000); do
        [ "$(count "$1" "$2")" -ge "$3" ] && return 0
        sleep 0.005
    done
    echo "bench_wakes.sh: no $2 event $3 in $1" >&2
    return 1
}

switches() {  # all threads, then the main thread
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }'
    awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"
}
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%d", n }'; }

# measure PID: wakes a second (all threads, main thread) and CPU over the
# measured seconds (from the scheduler's time on the CPU, all threads).
measure() {
    local pid=$1
    local before main_before cpu_before after main_after cpu_after
    { read -r before; read -r main_before; } < <(switches "$pid")
    cpu_before=$(cpu_ns "$pid")
    sleep "$SECONDS_MEASURED"
    { read -r after; read -r main_after; } < <(switches "$pid")
    cpu_after=$(cpu_ns "$pid")
    awk -v a=$((after - before)) -v m=$((main_after - main_before)) -v c=$((cpu_after - cpu_before)) \
        -v s="$SECONDS_MEASURED" \
        'BEGIN { printf "%7.1f wakes/s (main %6.1f), CPU %.2f%% of a core\n", a / s, m / s, c / 1e9 / s * 100 }'
}

# run_game GAME LOG PAD ARGS...: starts it; returns once it waits at the menu.
GAME_PID=""
run_game() {
    local game=$1 log=$2 pad=$3
    shift 3
    local preload=""
    [ "$pad" = pad ] && preload="$BENCH/libvirtual_pad.so"
    LD_PRELOAD="$preload" SKEL_BENCH_PAD_FIFO="$WORK/pad.fifo" SKEL_FRAME_LOG=1 \
        "$game" --time 12:00:00 --window --scale 2 "$@" 2>"$log" >/dev/null &
    GAME_PID=$!
    PIDS+=("$GAME_PID")
    wait_for "$log" present 1
}
stop_game() {
    kill -TERM "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=""
}

# to_turn LOG: plays 2 at the menu and returns once the deal is over and the
# game waits for the player's card.
to_turn() {
    local window
    window=$(xdotool search --name '^Skelvandrium' | head -n 1)
    xdotool windowfocus --sync "$window" 2>/dev/null
    local waits
    waits=$(count "$1" wait)
    xdotool key 2
    wait_for "$1" wait $((waits + 1)) || return 1
    sleep 1
}

echo "Display $DISPLAY; ${SECONDS_MEASURED} s each"
echo
echo "SDL floor (an empty window waiting for events):"
for mode in nopad pad padframe; do
    "$BENCH/sdl_floor" "$mode" 640 480 2>"$WORK/floor.log" &
    pid=$!
    PIDS+=("$pid")
    wait_for "$WORK/floor.log" present 1
    sleep 1
    case $mode in
        nopad) label="no pad" ;; pad) label="pad, SDL reads it" ;; padframe) label="pad read each frame" ;;
    esac
    printf '  %-22s %s\n' "$label" "$(measure "$pid")"
    kill "$pid"
    wait "$pid" 2>/dev/null
done

for game in "${GAMES[@]}"; do
    echo
    echo "Game $game:"
    for pad in nopad pad; do
        for speech in "" --speech; do
            for where in menu turn; do
                log="$WORK/game.log"
                run_game "$game" "$log" "$pad" $speech || continue
                if [ "$where" = turn ]; then to_turn "$log" || { stop_game; continue; }; fi
                sleep 1
                printf '  %-5s %-6s %-9s %s\n' "$where" "$([ "$pad" = pad ] && echo pad || echo no-pad)" \
                    "${speech:-no-speech}" "$(measure "$GAME_PID")"
                stop_game
            done
        done
    done
    # A press of the pad's Right in a turn moves to the next card.
    mkfifo "$WORK/pad.fifo"
    log="$WORK/press.log"
    run_game "$game" "$log" pad || continue
    to_turn "$log"
    exec 4<>"$WORK/pad.fifo"
    delays=()
    for _ in $(seq 20); do
        presents=$(count "$log" present)
        pads=$(count "$log" pad)
        echo right >&4
        wait_for "$log" present $((presents + 1)) || break
        pressed=$(awk '$2 == "pad" { print $3 }' "$log" | sed -n "$((pads + 1))p")
        shown=$(awk '$2 == "present" { print $3 }' "$log" | sed -n "$((presents + 1))p")
        delays+=("$(awk -v a="$shown" -v b="$pressed" 'BEGIN { printf "%.3f", (a - b) * 1000 }')")
        sleep 0.25
    done
    exec 4>&-
    stop_game
    rm -f "$WORK/pad.fifo"
    printf '%s\n' "${delays[@]}" | sort -n | awk '{ v[NR] = $1 } END {
        if (NR == 0) { print "  pad press to frame in a turn: no samples"; exit }
        printf "  pad press to frame in a turn: min %.1f  median %.1f  max %.1f ms (%d presses)\n",
               v[1], v[int((NR + 1) / 2)], v[NR], NR }'
done
