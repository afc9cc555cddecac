# shellcheck shell=bash
# Shared steps of the window tests, sourced by each of them: a private X
# server, the game in a window, pictures of the window compared with the
# headless run of the same keys.
#
# Needs: Xvfb, xdotool, ImageMagick (import, convert, compare); openbox for
# the tests that switch to full screen.
#
# Callers set GAME (the game binary) and CLOSE_WINDOW (the close_window
# helper) before sourcing.

set -u

GAME=$(realpath "$GAME")
WORK=$(mktemp -d)
XVFB_PID=""
WM_PID=""
GAME_PID=""
GAME_WINDOW=""
# The clock of every run starts here, so the window and the headless run
# deal the same cards.
RUN_TIME="12:00:00"
# A window keeps the game in progress for the next start, and every game it
# finishes in the history: the tests keep theirs apart from the player's and
# from each other's.
export XDG_STATE_HOME="$WORK/state" XDG_DATA_HOME="$WORK/data"
# So are the settings a window keeps.
export XDG_CONFIG_HOME="$WORK/config"

cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null && wait "$GAME_PID" 2>/dev/null
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null && wait "$WM_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# require TOOL...: without them the test cannot run at all; it is reported
# as skipped (exit 77), not passed.
require() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
    done
}
require Xvfb xdotool import convert compare identify xprop

# Every wait here polls for its condition; none is a measure of speed. Each
# gives up only after HANG_GUARD seconds, so that a hung step fails with a
# message of its own: far longer than any step of a slow but working run
# takes (sanitizers, a loaded machine), and well inside the tests' CTest
# TIMEOUT, which stops a test that hangs anywhere else.
HANG_GUARD=60

# poll INTERVAL COMMAND...: runs the command every INTERVAL seconds until it
# succeeds (0) or the hang guard runs out (1).
poll() {
    local interval=$1 deadline=$((SECONDS + HANG_GUARD))
    shift
    until "$@"; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep "$interval"
    done
}

# start_x [WIDTHxHEIGHT]: starts Xvfb (1280x1024 unless told) on a display
# number it picks itself, and waits until it takes connections.
start_x() {
    rm -f "$WORK/display"
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
    XVFB_PID=$!
    poll 0.05 test -s "$WORK/display" || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    DISPLAY=":$(head -n 1 "$WORK/display")"
    export DISPLAY
}

# Ends the game (if any) and the X server, so another can start.
stop_x() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null && wait "$GAME_PID" 2>/dev/null
    GAME_PID=""
    kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
}

# A window manager that understands full screen and places windows.
start_window_manager() {
    require openbox
    openbox --sm-disable >"$WORK/wm.log" 2>&1 &
    WM_PID=$!
    poll 0.05 window_manager_runs || fail "the window manager did not start"
}

window_manager_runs() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

# start_game ARGS...: runs the game with its output in $WORK/game.out and
# $WORK/game.err, waits for its window and gives it the keyboard.
start_game() {
    # A script's background job would start with SIGINT ignored, and the game
    # keeps a signal ignored as it found it: with job control on it is not.
    set -m
    "$GAME" --time "$RUN_TIME" "$@" >"$WORK/game.out" 2>"$WORK/game.err" &
    GAME_PID=$!
    set +m
    GAME_WINDOW=$(timeout "$HANG_GUARD" xdotool search --sync --onlyvisible --name '^Skelvandrium$' | head -n 1)
    [ -n "$GAME_WINDOW" ] || fail "no game window appeared: $(cat "$WORK/game.err")"
    timeout "$HANG_GUARD" xdotool windowfocus --sync "$GAME_WINDOW" || fail "the game window never took the keyboard"
}

# headless_run NAME KEYS: the headless run of the same keys, leaving
# $WORK/NAME.png and $WORK/NAME.txt.
headless_run() {
    "$GAME" --headless --time "$RUN_TIME" --keys "$2" --screenshot "$WORK/$1.png" \
        --screen-text "$WORK/$1.txt" >/dev/null || fail "headless run of '$2' failed"
}

window_size() {
    xdotool getwindowgeometry "$GAME_WINDOW" | sed -n 's/.*Geometry: //p'
}

# capture_picture OUT [CROP]: the window's contents, the picture area cropped
# (WxH+X+Y; the whole window when left out) and sampled back to 320x200.
capture_picture() {
    local crop=${2:-}
    timeout "$HANG_GUARD" import -window "$GAME_WINDOW" "$WORK/capture.png" 2>/dev/null || return 1
    mask_caps "$WORK/capture.png"
    if [ -n "$crop" ]; then
        convert "$WORK/capture.png" -crop "$crop" +repage -sample '320x200!' "$1"
    else
        convert "$WORK/capture.png" -sample '320x200!' "$1"
    fi
}

# mask_caps PICTURE: the key caps the window shows over the picture (as its
# frame log says where) painted over in the table's black, which is what the
# game has under them: the comparisons are of the game's picture.
mask_caps() {
    local boxes box x y w h draw=()
    [ -f "$WORK/game.err" ] || return 0
    boxes=$(caps_shown)
    [ -n "$boxes" ] && [ "$boxes" != none ] || return 0
    for box in $boxes; do
        IFS=, read -r x y w h <<<"${box#*:}"
        draw+=(-draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))")
    done
    convert "$1" -fill black "${draw[@]}" "$1"
}

# Number of pixels that differ between two pictures.
pixel_difference() {
    { compare -metric AE "$1" "$2" null: >/dev/null; } 2>&1
}

# wait_for_picture EXPECTED [CROP]: waits until the window shows the expected
# 320x200 picture; the game may still be drawing or pausing when asked.
differing=""
shows_picture() {
    capture_picture "$WORK/shown.png" "${2:-}" || return 1
    differing=$(pixel_difference "$1" "$WORK/shown.png")
    [ "$differing" = "0" ]
}
wait_for_picture() {
    differing=""
    poll 0.2 shows_picture "$@" && return 0
    fail "the window does not show $(basename "$1"): $differing pixels differ"
}

game_has_ended() {
    ! kill -0 "$GAME_PID" 2>/dev/null
}

# The game must end with exit 0 once told to; outputs are then complete.
expect_exit_zero() {
    local status=0
    poll 0.05 game_has_ended || fail "the game did not end after $1"
    wait "$GAME_PID" || status=$?
    GAME_PID=""
    [ "$status" = "0" ] || fail "exit status $status after $1: $(cat "$WORK/game.err")"
}

# wait_title TITLE: waits for the window's title, left in $title.
title=""
title_is() {
    title=$(xdotool getwindowname "$GAME_WINDOW")
    [ "$title" = "$1" ]
}
wait_title() {
    poll 0.05 title_is "$1"
}

# The key caps the window last laid out (SKEL_FRAME_LOG), as
# "LABEL:X,Y,W,H ..." in the window's pixels, or "none".
caps_shown() { grep '^frame-log caps ' "$WORK/game.err" | tail -n 1 | cut -d' ' -f4-; }
caps_are() { [ "$(caps_shown | sed 's/:[0-9,]*//g')" = "$1" ]; }
# cap_point LABEL: the middle of the cap, "X Y".
cap_point() {
    caps_shown | tr ' ' '\n' | sed -n "s/^$1:\([0-9]*\),\([0-9]*\),\([0-9]*\),\([0-9]*\)$/\1 \2 \3 \4/p" |
        { read -r x y w h && echo "$((x + w / 2)) $((y + h / 2))"; }
}
