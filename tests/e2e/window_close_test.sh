#!/usr/bin/env bash
# Every way a player closes the window ends the run as a quit does: exit 0,
# nothing on standard error, the outputs written. The window destroyed from
# outside (xdotool windowclose, as some window managers and tools do) is the
# case Xlib itself would end with exit 1 and the failed request printed.
#
#   window_close_test.sh GAME CLOSE_WINDOW

GAME=$1
CLOSE_WINDOW=$2
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

# expect_quiet_end HOW: exit 0 and an empty standard error.
expect_quiet_end() {
    expect_exit_zero "$1"
    [ ! -s "$WORK/game.err" ] || fail "$1 printed: $(cat "$WORK/game.err")"
}

start_x
# At the menu, and in a game once the deal is shown (its screen text is the
# deal's, so the run ended where the player left it, outputs whole).
for how in windowclose close-request window-manager; do
    for keys in "" "2 Right"; do
        [ "$how" = window-manager ] && [ -z "$WM_PID" ] && start_window_manager
        rm -f "$WORK/window.txt"
        if [ -n "$keys" ]; then
            headless_run expected "$keys"
            start_game --window --scale 2 --keys "$keys" --screen-text "$WORK/window.txt"
            wait_for_picture "$WORK/expected.png"
        else
            start_game --window --scale 2 --screen-text "$WORK/window.txt"
        fi
        case $how in
            windowclose) xdotool windowclose "$GAME_WINDOW" ;;
            close-request) "$CLOSE_WINDOW" "$GAME_WINDOW" ;;
            window-manager) xdotool key --clearmodifiers alt+F4 ;;
        esac || fail "cannot close the window by $how"
        expect_quiet_end "$how with keys '$keys'"
        [ -s "$WORK/window.txt" ] || fail "$how with keys '$keys' left no screen text"
        if [ -n "$keys" ]; then
            cmp -s "$WORK/expected.txt" "$WORK/window.txt" ||
                fail "$how with keys '$keys': screen text differs from the headless run's"
        fi
    done
done
echo "PASS"
