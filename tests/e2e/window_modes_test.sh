#!/usr/bin/env bash
# Full screen and window: the game starts full screen, F11 and Alt+Enter
# switch, a resized window keeps the picture at 4:3 and centred between black
# bars, F12 saves the screen as a PNG in the pictures folder of the desktop,
# saying so in the window title and over the picture for a while, and a
# window fits the desktop.
# None of these keys reaches the game: the rules page that waits for any key
# stays on its first page.
#
#   window_modes_test.sh GAME CLOSE_WINDOW SCALE_SCREENSHOT

GAME=$1
CLOSE_WINDOW=$2
SCALE_SCREENSHOT=$(realpath "$3")
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

# all_black FILE CROP: true when the cropped area holds black pixels only.
all_black() {
    [ "$(convert "$1" -crop "$2" +repage -format '%[max]' info:)" = "0" ]
}

start_x
start_window_manager
headless_run expected "1"
# A home of its own whose desktop names its pictures folder "Bilder".
mkdir -p "$WORK/home/.config" "$WORK/elsewhere"
# shellcheck disable=SC2016 # $HOME is written as it stands, for the desktop to expand
echo 'XDG_PICTURES_DIR="$HOME/Bilder"' >"$WORK/home/.config/user-dirs.dirs"
cd "$WORK/elsewhere" || fail "no folder to start in"
HOME=$WORK/home XDG_CONFIG_HOME='' start_game --keys 1

# The desktop entry's StartupWMClass and the icon drawn from the card art.
app_id=io.github.skelvandrium.Skelvandrium
xprop -id "$GAME_WINDOW" WM_CLASS | grep -q "\"$app_id\"" ||
    fail "the window class is $(xprop -id "$GAME_WINDOW" WM_CLASS)"
xprop -id "$GAME_WINDOW" _NET_WM_ICON | grep -q "Icon (64 x 64)" ||
    fail "the window has no 64x64 icon: $(xprop -id "$GAME_WINDOW" _NET_WM_ICON | head -c 200)"

# The 1280x1024 screen holds a 1280x960 picture with bars of 32 rows.
[ "$(window_size)" = "1280x1024" ] || fail "full screen window is $(window_size)"
wait_for_picture "$WORK/expected.png" 1280x960+0+32
all_black "$WORK/capture.png" 1280x32+0+0 || fail "the top bar is not black"
all_black "$WORK/capture.png" 1280x32+0+992 || fail "the bottom bar is not black"

# Without --scale the window is the largest whole multiple of 320x240 that
# leaves room on the 1280x1024 screen.
size_is() { [ "$(window_size)" = "$1" ]; }
xdotool key F11
poll 0.05 size_is 960x720 || fail "after F11 the window is $(window_size), not 960x720"
wait_for_picture "$WORK/expected.png"

xdotool key F12
# saved N: the game has said N screenshots were saved.
saved() { [ "$(grep -c "^Screenshot saved to " "$WORK/game.out")" = "$1" ]; }
poll 0.05 saved 1 || fail "F12 said nothing: $(cat "$WORK/game.out")"
shot=$(sed -n 's/^Screenshot saved to //p' "$WORK/game.out")
[[ "$shot" =~ ^$WORK/home/Bilder/Skelvandrium/skelvandrium-[0-9]{8}-[0-9]{6}\.png$ ]] ||
    fail "F12 said: $(cat "$WORK/game.out")"
title=$(xdotool getwindowname "$GAME_WINDOW")
[ "$title" = "Skelvandrium - Screenshot saved" ] || fail "after F12 the title is '$title'"
[ "$(identify -format '%wx%h' "$shot")" = "320x200" ] || fail "$shot is not 320x200"
[ "$(pixel_difference "$WORK/expected.png" "$shot")" = "0" ] || fail "$shot differs from the screen"

# Dangling links planted under the names of the next seconds' pictures are
# never written through: F12 takes a name of its own beside them.
folder=$(dirname "$shot")
for ahead in $(seq 0 4); do
    stamp=$(date -d "+$ahead seconds" +%Y%m%d-%H%M%S)
    for suffix in "" -2 -3; do
        ln -sf "$WORK/planted$ahead$suffix" "$folder/skelvandrium-$stamp$suffix.png"
    done
done
xdotool key F12
poll 0.05 saved 2 || fail "F12 number 2 said nothing: $(cat "$WORK/game.out")"
second=$(sed -n 's/^Screenshot saved to //p' "$WORK/game.out" | tail -n 1)
{ [ "$second" != "$shot" ] && [ -f "$second" ] && [ ! -L "$second" ]; } ||
    fail "the second F12 said: $(cat "$WORK/game.out")"
if compgen -G "$WORK/planted*" >/dev/null; then fail "F12 wrote through a planted link"; fi

xdotool key alt+Return
poll 0.05 size_is 1280x1024 || fail "after Alt+Enter the window is $(window_size)"
# The game is waiting for a key all along; the title comes back regardless.
wait_title "Skelvandrium" || fail "the title still says '$(xdotool getwindowname "$GAME_WINDOW")' after F12"
wait_for_picture "$WORK/expected.png" 1280x960+0+32

# F12 in full screen, where no title shows: the 32 pixels below the 1280x960
# picture hold no letters as large as the game's, so the notice stands over
# the rules page's last two rows inside its frame (the screen's lines 176 to
# 191), which no page's text reaches; the rest of the picture is the game's
# alone; after its 3 s it is gone, and the file holds the game's screen
# alone.
# part_differs CROP: whether the captured picture (320x200) and the expected
# one differ in the area.
part_differs() {
    convert "$WORK/notice.png" -crop "$1" +repage "$WORK/notice-part.png" &&
        convert "$WORK/expected.png" -crop "$1" +repage "$WORK/expected-part.png" &&
        [ "$(pixel_difference "$WORK/expected-part.png" "$WORK/notice-part.png")" != "0" ]
}
xdotool key F12
seen=""
for _ in $(seq 50); do
    capture_picture "$WORK/notice.png" 1280x960+0+32 || fail "cannot capture the screen"
    if part_differs 304x16+8+176 && ! part_differs 320x176+0+0 && ! part_differs 320x8+0+192; then
        seen=yes
        break
    fi
    sleep 0.1
done
[ -n "$seen" ] || fail "no notice at the foot of the rules page after F12, the rest the game's"
poll 0.05 saved 3 || fail "F12 number 3 said nothing: $(cat "$WORK/game.out")"
third=$(sed -n 's/^Screenshot saved to //p' "$WORK/game.out" | tail -n 1)
{ [ -f "$third" ] && [ "$third" != "$second" ]; } || fail "F12 in full screen said: $(cat "$WORK/game.out")"
[ "$(pixel_difference "$WORK/expected.png" "$third")" = "0" ] || fail "$third holds the notice"
wait_for_picture "$WORK/expected.png" 1280x960+0+32
xdotool key alt+KP_Enter
sleep 0.5
[ "$(window_size)" = "960x720" ] || fail "after Alt+keypad Enter the window is $(window_size)"

# 800x500 is wider than 4:3: a 666x500 picture from column 67.
xdotool windowsize "$GAME_WINDOW" 800 500
sleep 0.5
[ "$(window_size)" = "800x500" ] || fail "the window did not take the size 800x500"
wait_for_picture "$WORK/expected.png" 666x500+67+0
all_black "$WORK/capture.png" 67x500+0+0 || fail "the left bar is not black"
# The rules' page takes any key, a click anywhere: no key caps in the right
# bar (nor any for a player who has not moved the pointer).
all_black "$WORK/capture.png" 67x500+733+0 || fail "the right bar is not black"

"$CLOSE_WINDOW" "$GAME_WINDOW" || fail "cannot ask the window to close"
expect_exit_zero "closing the window"

# A window never opens larger than the desktop: --scale 16 gives the largest
# scale that fits the 1280x1024 screen, 4. Nor can it be made smaller than
# 320x240.
start_game --window --scale 16 --keys 1
[ "$(window_size)" = "1280x960" ] || fail "--scale 16 opened a $(window_size) window"
xdotool windowsize "$GAME_WINDOW" 100 100
sleep 0.5
[ "$(window_size)" = "320x240" ] || fail "the window was shrunk to $(window_size)"
# At this size rows are one line with a blended line between most: compare
# with the screenshot scaled as the window scales it.
"$SCALE_SCREENSHOT" "$WORK/expected.png" 320 240 sharp "$WORK/small.png" || fail "cannot scale"
differing=""
for _ in $(seq 25); do
    timeout 10 import -window "$GAME_WINDOW" "$WORK/capture.png" 2>/dev/null &&
        differing=$(pixel_difference "$WORK/small.png" "$WORK/capture.png")
    [ "$differing" = "0" ] && break
    sleep 0.2
done
[ "$differing" = "0" ] || fail "the 320x240 window does not show the picture: $differing pixels differ"
"$CLOSE_WINDOW" "$GAME_WINDOW" || fail "cannot ask the window to close"
expect_exit_zero "closing the window"
echo "PASS"
