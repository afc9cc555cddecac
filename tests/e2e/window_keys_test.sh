#!/usr/bin/env bash
# Keys typed on the real keyboard reach the game as the PC's key texts: each
# step types one key with xdotool and the window must then show what the
# headless run shows after the same keys from a script. SIGINT ends the run
# with exit 0 and complete outputs, and nothing is printed.
#
#   window_keys_test.sh GAME

GAME=$1
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

# "xdotool keys|the script's name for what the game should get". Numbers are
# X key codes, so the keypad keys are sent as the physical keys and the
# server's Num Lock decides what they mean (83 keypad 4, 85 keypad 6, 87
# keypad 1, 88 keypad 2). Keys with nothing after the bar must not reach the
# game. The menu takes only 1 to 3, so there keypad 1 and 2 with Num Lock off
# must be End and Down; in the game the digits 4 and 6 move like the arrows.
STEPS=(
    "x|x"
    "shift+x|X"
    "87|End"
    "88|Down"
    "Num_Lock|"
    "87|1"
    "Return|Enter"
    "Escape|Esc"
    "BackSpace|Backspace"
    "Tab|Tab"
    "88|2"
    "Right|Right"
    "85|6"
    "Num_Lock|"
    "83|Left"
    "shift+d|D"
    "Caps_Lock|"
    "d|D"
    "Caps_Lock|"
    "space|Space"
    "KP_Enter|Enter"
)

start_x
start_game --window --scale 2 --screenshot "$WORK/window.png" --screen-text "$WORK/window.txt"
script=""
step=0
for entry in "${STEPS[@]}"; do
    step=$((step + 1))
    xdotool key "${entry%%|*}"
    key=${entry#*|}
    [ -n "$key" ] && script="$script $key"
    headless_run "step$step" "${script# }"
    wait_for_picture "$WORK/step$step.png" || fail "after '${entry%%|*}' (step $step)"
done

kill -INT "$GAME_PID"
expect_exit_zero "SIGINT"
[ "$(pixel_difference "$WORK/step$step.png" "$WORK/window.png")" = "0" ] ||
    fail "the window run's --screenshot differs from the headless run's"
cmp -s "$WORK/step$step.txt" "$WORK/window.txt" || fail "the window run's --screen-text differs"
# The refused card sounded its tones; with or without a sound card the game
# says nothing about it.
[ -s "$WORK/game.err" ] && fail "the game printed: $(cat "$WORK/game.err")"
echo "PASS"
