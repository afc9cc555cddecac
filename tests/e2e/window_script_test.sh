#!/usr/bin/env bash
# The window shows exactly what the headless run of the same keys shows:
# the key script is typed first, then the window waits for the player; closing
# it ends the run with exit 0 and complete outputs.
#
#   window_script_test.sh GAME CLOSE_WINDOW

GAME=$1
CLOSE_WINDOW=$2
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

# Deal, move the cursor both ways, draw twice and try to lay a card.
KEYS="2 Right 6 d D Left Enter"

start_x
headless_run expected "$KEYS"
start_game --window --scale 2 --keys "$KEYS" --screenshot "$WORK/window.png" \
    --screen-text "$WORK/window.txt"
[ "$(window_size)" = "640x480" ] || fail "window is $(window_size), not 640x480 at scale 2"
wait_for_picture "$WORK/expected.png"

"$CLOSE_WINDOW" "$GAME_WINDOW" || fail "cannot ask the window to close"
expect_exit_zero "closing the window"
[ "$(pixel_difference "$WORK/expected.png" "$WORK/window.png")" = "0" ] ||
    fail "the window run's --screenshot differs from the headless run's"
cmp -s "$WORK/expected.txt" "$WORK/window.txt" ||
    fail "the window run's --screen-text differs: $(diff "$WORK/expected.txt" "$WORK/window.txt")"
echo "PASS"
