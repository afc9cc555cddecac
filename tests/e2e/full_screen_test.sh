#!/usr/bin/env bash
# Full screen with no window manager (a bare X session, a kiosk): the window
# covers the whole display and shows the whole picture, exactly the headless
# screenshot scaled the same way; Alt+Enter gives a window of the fitting size
# and back, the picture whole each time.
#
#   full_screen_test.sh GAME CLOSE_WINDOW SCALE_SCREENSHOT

GAME=$1
CLOSE_WINDOW=$2
SCALE_SCREENSHOT=$(realpath "$3")
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

# wait_for_whole_picture W H: the window is W x H and shows the headless
# screenshot as the sharp scaler draws it at that size, every pixel.
wait_for_whole_picture() {
    local differing=""
    "$SCALE_SCREENSHOT" "$WORK/expected.png" "$1" "$2" sharp "$WORK/scaled.png" ||
        fail "cannot scale the screenshot"
    for _ in $(seq 50); do
        if [ "$(window_size)" = "$1x$2" ] && import -window "$GAME_WINDOW" "$WORK/capture.png" 2>/dev/null; then
            differing=$(pixel_difference "$WORK/scaled.png" "$WORK/capture.png")
            [ "$differing" = "0" ] && return 0
        fi
        sleep 0.2
    done
    fail "at $screen: the $(window_size) window does not show the whole picture at $1x$2 ($differing pixels differ)"
}

# screen size, then the window Alt+Enter gives on it
for sizes in "1280x1024 960x720" "1024x768 640x480"; do
    read -r screen windowed <<<"$sizes"
    start_x "$screen"
    headless_run expected "1"
    start_game --keys 1
    wait_for_whole_picture "${screen%x*}" "${screen#*x}"
    xdotool key alt+Return
    wait_for_whole_picture "${windowed%x*}" "${windowed#*x}"
    xdotool key alt+Return
    wait_for_whole_picture "${screen%x*}" "${screen#*x}"
    "$CLOSE_WINDOW" "$GAME_WINDOW" || fail "cannot ask the window to close"
    expect_exit_zero "closing the window"
    stop_x
done
echo "PASS"
