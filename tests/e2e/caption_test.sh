#!/usr/bin/env bash
# Full screen at 1280x1024 (a 1280x960 picture with 32 pixels above and below
# it, too few for letters as large as the game's): a refused card's caption
# stands over the table between the hand and the line under it, where the
# game has no text, while its tones sound; the rest of the window is the
# headless screenshot scaled, bands and all; once its time is over the whole
# window is that again; the settings' largest caption size makes its letters
# twice as tall; --no-captions shows none.
#
#   caption_test.sh GAME CLOSE_WINDOW SCALE_SCREENSHOT

GAME=$1
CLOSE_WINDOW=$2
SCALE_SCREENSHOT=$(realpath "$3")
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

KEYS="2 Right Enter"
# The screen's lines 64 to 111 are the window's 339 to 569 (each 4.8 high);
# the game changes nothing just above them (from the cards' foot, line 57)
# nor below them down to the message line (line 192), while the tones sound.
QUIET="1280x231+0+339"
OVER_QUIET="1280x33+0+306"
UNDER_QUIET="1280x383+0+570"
BELOW="1280x32+0+992"
ABOVE="1280x32+0+0"

# brightest CROP: the brightest pixel of the last capture's area, 0 to 1.
brightest() {
    convert "$WORK/capture.png" -crop "$1" +repage -format '%[fx:maxima]' info:
}

capture() {
    timeout "$HANG_GUARD" import -window "$GAME_WINDOW" "$WORK/capture.png" 2>/dev/null
}

start_x 1280x1024
headless_run refused "$KEYS"
"$SCALE_SCREENSHOT" "$WORK/refused.png" 1280 1024 sharp "$WORK/scaled.png" ||
    fail "cannot scale the screenshot"

# settled: polls until the last capture shows the whole refused-card screen,
# as the headless run leaves it.
settled() {
    poll 0.2 shows_screenshot
}

# shows_screenshot: a new capture is the headless screenshot scaled, bands
# and all.
shows_screenshot() {
    capture && [ "$(pixel_difference "$WORK/scaled.png" "$WORK/capture.png")" = "0" ]
}

# differs CROP: whether the last capture differs from the scaled screenshot in
# the area.
differs() {
    convert "$WORK/capture.png" -crop "$1" +repage "$WORK/shown-part.png" &&
        convert "$WORK/scaled.png" -crop "$1" +repage "$WORK/want-part.png" &&
        [ "$(pixel_difference "$WORK/want-part.png" "$WORK/shown-part.png")" != "0" ]
}

# ink_height: how many window rows the caption's letters take in the quiet
# part of the last capture (where it differs from the screenshot).
ink_height() {
    convert "$WORK/capture.png" -crop "$QUIET" +repage "$WORK/shown-part.png"
    convert "$WORK/scaled.png" -crop "$QUIET" +repage "$WORK/want-part.png"
    compare "$WORK/want-part.png" "$WORK/shown-part.png" -compose src -highlight-color white \
        -lowlight-color black "$WORK/ink.png" 2>/dev/null
    convert "$WORK/ink.png" -trim -format '%h' info:
}

# caption_seen: polls for the caption in the quiet part, within its 3 s.
caption_seen() {
    local _
    for _ in $(seq 30); do
        capture || continue
        differs "$QUIET" && return 0
        sleep 0.1
    done
    return 1
}

# 1. With captions: within the caption's 3 s it stands in the quiet part and
#    nowhere else; once it is over the window is the screenshot, bands and
#    all.
# The keys are typed once the window is found: it is found by its title,
# which the caption changes.
start_game
xdotool key 2 Right Return
caption_seen || fail "no caption between the hand and the line under it"
height=$(ink_height)
! differs "$OVER_QUIET" || fail "the caption reaches over the hand or the band above"
! differs "$UNDER_QUIET" || fail "the caption reaches over the table's text"
[ "$(brightest "$ABOVE")" = "0" ] || fail "something stands in the band above the picture"
[ "$(brightest "$BELOW")" = "0" ] || fail "something stands in the band below the picture"
# Once the caption's time is over the window is the screenshot again.
poll 0.2 shows_screenshot ||
    fail "the caption never goes: the window is not the screenshot ($(pixel_difference "$WORK/scaled.png" "$WORK/capture.png") pixels differ)"
"$CLOSE_WINDOW" "$GAME_WINDOW" || fail "cannot ask the window to close"
expect_exit_zero "closing the window"

# 2. Caption size 3 of 3 in the settings file: the letters stand twice as
#    tall (each font pixel 10 rows, not 5), the caption in the quiet part
#    still.
mkdir -p "$XDG_CONFIG_HOME/skelvandrium"
printf '[captions]\nsize = 3\n' >"$XDG_CONFIG_HOME/skelvandrium/settings.ini"
start_game --new
xdotool key 2 Right Return
caption_seen || fail "no caption of size 3 between the hand and the line under it"
large=$(ink_height)
echo "caption letters: $height window rows at size 1, $large at size 3"
[ "$large" -ge $((2 * height - 1)) ] || fail "size 3 letters are $large rows tall, size 1 $height"
! differs "$OVER_QUIET" || fail "the size 3 caption reaches over the hand"
! differs "$UNDER_QUIET" || fail "the size 3 caption reaches over the table's text"
"$CLOSE_WINDOW" "$GAME_WINDOW" || fail "cannot ask the window to close"
expect_exit_zero "closing the window"
rm "$XDG_CONFIG_HOME/skelvandrium/settings.ini"

# 3. --no-captions: the refused card's screen with nothing below it.
start_game --no-captions --new
started=$(date +%s%N)
xdotool key 2 Right Return
settled || fail "the refused card's screen never showed"
echo "--no-captions: the refused card's screen, nothing below it, $((($(date +%s%N) - started) / 1000000)) ms after the start"
"$CLOSE_WINDOW" "$GAME_WINDOW" || fail "cannot ask the window to close"
expect_exit_zero "closing the window"
echo "PASS"
