#!/usr/bin/env bash
# A whole game played by the mouse alone in the real window: the clicks that
# click_plan chose (menu line, cards, the wheel, the suit box, right clicks
# to draw and pass, the prompts) are clicked with xdotool, each once the game
# waits for input; the window must then show the game result the headless
# run of the keys those clicks stand for shows, and after the last click the
# menu again.
#
#   click_game_test.sh GAME CLOSE_WINDOW CLICK_PLAN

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

SKEL_FRAME_LOG=1 start_game --window --scale 2
seen=0
n=0
while read -r x y button; do
    n=$((n + 1))
    for _ in $(seq 1200); do
        [ "$(waits)" -gt "$seen" ] && break
        sleep 0.05
    done
    [ "$(waits)" -gt "$seen" ] || fail "the game did not wait for click $n of $clicks"
    seen=$(waits)
    [ "$n" = "$clicks" ] && wait_for_picture "$WORK/result.png"
    xdotool mousemove --window "$GAME_WINDOW" "$x" "$y" click "$button"
done <"$WORK/clicks.txt"
wait_for_picture "$WORK/menu.png"
grep -q "^frame-log key " "$WORK/game.err" && fail "a key reached the game"
echo "$clicks clicks, $(grep -c '^frame-log pointer ' "$WORK/game.err") pointer events"

"$CLOSE_WINDOW" "$GAME_WINDOW" || fail "cannot ask the window to close"
expect_exit_zero "closing the window"
echo "PASS"
