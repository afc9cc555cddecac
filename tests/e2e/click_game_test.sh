#!/usr/bin/env bash
# A whole game played by the mouse alone in the real window: the clicks that
# click_plan chose (menu line, cards, the wheel, the suit box, right clicks
# to draw and pass, the prompts) are clicked with xdotool, each once the game
# waits for input; the window must then show the game result the headless
# run of the keys those clicks stand for shows, and after the last click the
# menu again.
#
#   click_game_test.sh GAME CLOSE_WINDOW CLICK_PLAN
#
# at and wide print a point as "X Y": the two arguments of click_to.
# shellcheck disable=SC2046

GAME=$1
CLOSE_WINDOW=$2
CLICK_PLAN=$(realpath "$3")
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

"$CLICK_PLAN" "$RUN_TIME" >"$WORK/plan.txt" || fail "no plan of clicks"
keys=$(sed -n 's/^keys: //p' "$WORK/plan.txt")
last=$(sed -n 's/^last: //p' "$WORK/plan.txt")
grep -E '^[0-9]+ [0-9]+ [0-9]+$' "$WORK/plan.txt" >"$WORK/clicks.txt"
clicks=$(wc -l <"$WORK/clicks.txt")
[ "$clicks" -gt 10 ] || fail "a plan of only $clicks clicks"

start_x
headless_run result "$keys"
headless_run menu "$keys $last"
grep -q "HIT ANY KEY TO CONTINUE" "$WORK/result.txt" || fail "the plan's keys do not end the game"

waits() { grep -c "^frame-log wait " "$WORK/game.err"; }
# next_wait WHAT: waits (at most a minute) until the game waits once more
# than $seen times, then counts that wait as seen.
next_wait() {
    for _ in $(seq 1200); do
        [ "$(waits)" -gt "$seen" ] && break
        sleep 0.05
    done
    [ "$(waits)" -gt "$seen" ] || fail "the game did not wait for $1"
    seen=$(waits)
}

SKEL_FRAME_LOG=1 start_game --window --scale 2
seen=0
n=0
while read -r x y button; do
    n=$((n + 1))
    next_wait "click $n of $clicks"
    [ "$n" = "$clicks" ] && wait_for_picture "$WORK/result.png"
    xdotool mousemove --window "$GAME_WINDOW" "$x" "$y" click "$button"
done <"$WORK/clicks.txt"
wait_for_picture "$WORK/menu.png"
grep -q "^frame-log key " "$WORK/game.err" && fail "a key reached the game"
echo "$clicks clicks, $(grep -c '^frame-log pointer ' "$WORK/game.err") pointer events"

"$CLOSE_WINDOW" "$GAME_WINDOW" || fail "cannot ask the window to close"
expect_exit_zero "closing the window"

# The questions by the mouse: Q-QUIT, the quit question's N, Q-QUIT and Y,
# then in a window wide enough for the key caps beside the picture, the P
# cap, the wheel twice up the digit shown at the delay question and a click
# taking it, and the P cap again to see the new digit. After each click the window
# shows the headless screen of the keys it stands for.
SKEL_FRAME_LOG=1 start_game --window --scale 2
seen=0
step=0
# click_to X Y BUTTON KEYS [CROP]: the window point (X, Y) is clicked once
# the game waits; the window must then show the headless screen of KEYS.
click_to() {
    step=$((step + 1))
    next_wait "step $step"
    xdotool mousemove --window "$GAME_WINDOW" "$1" "$2" click "$3"
    headless_run "step$step" "$4"
    wait_for_picture "$WORK/step$step.png" "${5:-}" || fail "after step $step ('$4')"
}
# The middle of a screen pixel in the 640x480 window; on is at for the middle
# of a text, wherever the game prints it.
at() { echo "$((2 * $1 + 1)) $(((2 * $2 + 1) * 480 / 400))"; }
on() { at $("$CLICK_PLAN" --point "$1"); }
for text in menu-2 q-quit quit-yes quit-no; do
    "$CLICK_PLAN" --point "$text" >/dev/null || fail "click_plan names no text $text"
done
click_to $(on menu-2) 1 "2"
click_to $(on q-quit) 1 "2 q"
grep -q "Do you really want to quit (Y/N)?" "$WORK/step2.txt" || fail "Q-QUIT asked nothing"
click_to $(on quit-no) 1 "2 q n"
click_to $(on q-quit) 1 "2 q n q"
click_to $(on quit-yes) 1 "2 q n q y"
grep -q "Your Choice?" "$WORK/step5.txt" || fail "the question's Y did not quit the game"
click_to $(on menu-2) 1 "2 q n q y 2"
# 800x500: the picture is 666x500 from column 67, the caps in the band
# right of it (where the frame log says).
xdotool windowsize "$GAME_WINDOW" 800 500
wide() { echo "$((67 + (2 * $1 + 1) * 666 / 640)) $(((2 * $2 + 1) * 500 / 400))"; }
picture=666x500+67+0
# The caps are clicked only once the window shows the picture at its new place.
wait_for_picture "$WORK/step6.png" "$picture"
poll 0.05 caps_are "D S P H" || fail "the turn's caps are '$(caps_shown)'"
click_to $(cap_point P) 1 "2 q n q y 2 p" "$picture"
grep -q "Set delay (1-9): 4" "$WORK/step7.txt" || fail "the P cap did not ask the delay"
# The wheel steps the digit the window shows over the question's own (the
# frame log says which, and where) and tells the game nothing: it presents
# no frame until the click takes the digit shown.
shown_box() { grep '^frame-log shown ' "$WORK/game.err" | tail -n 1 | cut -d' ' -f4; }
shown_is() { [ "$(shown_box | cut -d: -f1)" = "$1" ]; }
presents() { grep -c '^frame-log present ' "$WORK/game.err"; }
presented=$(presents)
for digit in 5 6; do
    step=$((step + 1))
    next_wait "step $step"
    xdotool mousemove --window "$GAME_WINDOW" $(wide 100 100) click 4
    poll 0.05 shown_is "$digit" || fail "the wheel shows '$(shown_box)', not $digit"
done
[ "$(presents)" = "$presented" ] || fail "the wheel's steps reached the game"
# The digit stands in the reverse of the game's print: mostly the ink.
IFS=, read -r x y w h <<<"$(shown_box | cut -d: -f2)"
ink=""
digit_drawn() {
    timeout "$HANG_GUARD" import -window "$GAME_WINDOW" "$WORK/shown-digit.png" 2>/dev/null || return 1
    ink=$(convert "$WORK/shown-digit.png" -crop "${w}x${h}+${x}+${y}" +repage -colorspace gray \
        -format '%[fx:mean]' info:)
    awk -v ink="$ink" 'BEGIN { exit !(ink > 0.6) }'
}
poll 0.2 digit_drawn || fail "the shown digit's box is not drawn (grey $ink)"
click_to $(wide 100 100) 1 "2 q n q y 2 p 6" "$picture"
poll 0.05 shown_is none || fail "the digit still shows once taken"
poll 0.05 caps_are "D S P H" || fail "the turn's caps are '$(caps_shown)'"
click_to $(cap_point P) 1 "2 q n q y 2 p 6 p" "$picture"
grep -q "Set delay (1-9): 6" "$WORK/step$step.txt" || fail "the wheel and the click did not set 6"
grep -q "^frame-log key " "$WORK/game.err" && fail "a key reached the game"
"$CLOSE_WINDOW" "$GAME_WINDOW" || fail "cannot ask the window to close"
expect_exit_zero "closing the window"
echo "PASS"
