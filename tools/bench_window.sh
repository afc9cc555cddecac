#!/bin/bash
# Figures of the real window under a private X server (Xvfb): start-up to the
# first presented frame (also with a kept game of 20,000 bursts to replay,
# against none), CPU use while the menu waits for a key, peak memory, and the
# delay from a key to the frame it changes. Prints figures; passes or fails
# nothing.
#
#   tools/bench_window.sh [--wm] [GAME]
#
# GAME defaults to build/release/skelvandrium (a release build gives the figures
# that matter). --wm runs openbox, so full screen is real and the window is
# managed as on a desktop. Needs Xvfb, xdotool; openbox for --wm.
#
# The game logs each key and each presented frame with the wall-clock time
# when SKEL_FRAME_LOG is set; the figures come from that log.

set -u

use_wm=0
if [ "${1:-}" = "--wm" ]; then
    use_wm=1
    shift
fi
GAME=$(realpath "${1:-$(dirname "$0")/../build/release/skelvandrium}")
[ -x "$GAME" ] || { echo "no game binary at $GAME" >&2; exit 2; }

WORK=$(mktemp -d)
XVFB_PID=""
WM_PID=""
GAME_PID=""
cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null && wait "$GAME_PID" 2>/dev/null
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null && wait "$WM_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
XVFB_PID=$!
for _ in $(seq 200); do [ -s "$WORK/display" ] && break; sleep 0.05; done
DISPLAY=":$(head -n 1 "$WORK/display")"
export DISPLAY
if [ "$use_wm" = 1 ]; then
    openbox --sm-disable >/dev/null 2>&1 &
    WM_PID=$!
    sleep 1
fi

now_ms() { date +%s.%N | awk '{ printf "%.3f", $1 * 1000 }'; }

# Times of the logged events of one kind, in milliseconds, one a line.
log_times() {
    awk -v what="$2" '$1 == "frame-log" && $2 == what { printf "%.3f\n", $3 * 1000 }' "$1"
}

# min / median / max of numbers, one a line.
summary() {
    sort -n | awk '{ v[NR] = $1 } END {
        if (NR == 0) { print "no samples"; exit }
        printf "min %.1f  median %.1f  max %.1f ms  (%d runs)\n", v[1], v[int((NR + 1) / 2)], v[NR], NR }'
}

# start_game LOG ARGS...: starts the game logging frames, returns when it has
# presented its first frame.
start_game() {
    local log=$1
    shift
    SKEL_FRAME_LOG=1 "$GAME" --time 12:00:00 "$@" 2>"$log" >/dev/null &
    GAME_PID=$!
    for _ in $(seq 2000); do
        grep -q "^frame-log present" "$log" && return 0
        sleep 0.005
    done
    echo "the game presented no frame" >&2
    exit 1
}

stop_game() {
    kill -TERM "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=""
}

startup_figures() {
    local times=()
    for run in $(seq 10); do
        local log="$WORK/start$run.log"
        local started
        started=$(now_ms)
        start_game "$log" "$@"
        times+=("$(log_times "$log" present | head -n 1 | awk -v s="$started" '{ print $1 - s }')")
        peak=$(awk '/^VmHWM/ { print $2, $3 }' "/proc/$GAME_PID/status")
        stop_game
    done
    printf '%s\n' "${times[@]}" | summary
    echo "  peak memory at the first frame $peak"
}

echo "Display $DISPLAY, $(xdotool getdisplaygeometry | tr ' ' x)$([ "$use_wm" = 1 ] && echo ", openbox")"
echo "Game: $GAME"
echo
echo "Start-up to first presented frame, --window --scale 2:"
echo "  $(startup_figures --window --scale 2)"
echo "Start-up to first presented frame, --window (its default size):"
echo "  $(startup_figures --window)"
echo "Start-up to first presented frame, full screen (the default):"
echo "  $(startup_figures)"

# The kept game comes from bench_continue beside the game (a session of
# games played to their end back to back, the last one in progress), made
# as the game's version so that the start replays it. Kept and history
# folders are the run's own.
BENCH_CONTINUE="$(dirname "$GAME")/tests/bench/bench_continue"
KEPT_BURSTS=${KEPT_BURSTS:-20000}
if [ -x "$BENCH_CONTINUE" ]; then
    version=$("$GAME" --version | awk '{ print $2 }')
    mkdir -p "$WORK/none/skelvandrium" "$WORK/data"
    TMPDIR=$WORK "$BENCH_CONTINUE" --version "$version" \
        --keep-in "$WORK/kept/skelvandrium" "$KEPT_BURSTS" >"$WORK/made" 2>&1
    echo
    echo "Start-up to first presented frame, --window --scale 2, no kept game:"
    none=$(XDG_STATE_HOME=$WORK/none XDG_DATA_HOME=$WORK/data startup_figures --window --scale 2)
    echo "  $none"
    echo "The same with a kept game of $KEPT_BURSTS bursts to replay" \
         "($(stat -c %s "$WORK/kept/skelvandrium/game.record" 2>/dev/null || echo no) bytes):"
    kept=$(XDG_STATE_HOME=$WORK/kept XDG_DATA_HOME=$WORK/data startup_figures --window --scale 2)
    echo "  $kept"
    awk -v a="$kept" -v b="$none" 'BEGIN {
        split(a, x, " "); split(b, y, " ")
        printf "  median with the kept game / without: %.2fx\n", x[4] / y[4] }'
fi

log="$WORK/idle.log"
start_game "$log" --window --scale 2
pid=$GAME_PID
sleep 1
ticks=$(getconf CLK_TCK)
read -r cpu_before < <(awk '{ print $14 + $15 }' "/proc/$pid/stat")
switches_before=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$pid/status")
presents_before=$(log_times "$log" present | wc -l)
sleep 10
read -r cpu_after < <(awk '{ print $14 + $15 }' "/proc/$pid/stat")
switches_after=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$pid/status")
presents_after=$(log_times "$log" present | wc -l)
echo
echo "At the menu for 10 s (--window --scale 2):"
awk -v d=$((cpu_after - cpu_before)) -v t="$ticks" \
    'BEGIN { printf "  CPU %.2f%% of one core (%d ticks of 1/%d s)\n", d / t / 10 * 100, d, t }'
echo "  wake-ups $((switches_after - switches_before)), frames presented $((presents_after - presents_before))"
echo "  peak memory $(awk '/^VmHWM/ { print $2, $3 }' "/proc/$pid/status")," \
     "now $(awk '/^VmRSS/ { print $2, $3 }' "/proc/$pid/status")"

# Each key changes the screen: 1 opens the rules, and each of the four rules
# pages takes any key, the last one back to the menu.
window=$(xdotool search --name '^Skelvandrium$' | head -n 1)
xdotool windowfocus --sync "$window"
sent_delays=()
received_delays=()
for _ in $(seq 4); do
    for key in 1 space space space space; do
        presents=$(log_times "$log" present | wc -l)
        keys=$(log_times "$log" key | wc -l)
        sent=$(now_ms)
        xdotool key "$key"
        for _ in $(seq 2000); do
            [ "$(log_times "$log" present | wc -l)" -gt "$presents" ] && break
            sleep 0.002
        done
        shown=$(log_times "$log" present | sed -n "$((presents + 1))p")
        received=$(log_times "$log" key | sed -n "$((keys + 1))p")
        sent_delays+=("$(awk -v a="$shown" -v b="$sent" 'BEGIN { print a - b }')")
        received_delays+=("$(awk -v a="$shown" -v b="$received" 'BEGIN { print a - b }')")
    done
done
echo
echo "Key to changed frame (--window --scale 2):"
echo "  from xdotool started: $(printf '%s\n' "${sent_delays[@]}" | summary)"
echo "  from the key event:   $(printf '%s\n' "${received_delays[@]}" | summary)"
echo "  peak memory after the rules pages $(awk '/^VmHWM/ { print $2, $3 }' "/proc/$pid/status")"
stop_game
