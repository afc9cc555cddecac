#!/usr/bin/env bash
# Each key cap of each prompt that shows caps, clicked in the real window at
# three screen shapes: full screen on a 1280x1024 display (bands above and
# below only), full screen on 1920x1080 (bands left and right) and a 4:3
# window (no band: the caps stand over the clear part of the picture). Caps
# come with the pointer's first move. After
# the click the game must stand where the headless run of the keys the cap
# stands for stands; the menu and the quit question show no caps.
#
#   key_caps_click_test.sh GAME CLOSE_WINDOW [SHAPE...]
#
# Each shape is a display of its own, so the shapes may run as separate
# tests side by side; without any, all three run.

GAME=$1
CLOSE_WINDOW=$2
shift 2
SHAPES=("$@")
[ ${#SHAPES[@]} -gt 0 ] || SHAPES=(1280x1024 1920x1080 4:3)
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

# The keys the clicked cap typed, as a key script.
cap_keys() { sed -n 's/^frame-log key-cap [0-9.]* [^ ]* //p' "$WORK/game.err" | tail -n 1; }
waits() { grep -c '^frame-log wait ' "$WORK/game.err"; }
waited_since() { [ "$(waits)" -gt "$1" ]; }
clicked() { grep -q '^frame-log key-cap ' "$WORK/game.err"; }

# check_caps SHAPE PREFIX LABELS ARGS...: for each cap of the prompt the
# prefix reaches, a game is started with ARGS, the cap clicked and the
# outcome compared with the headless run.
check_caps() {
    local shape=$1 prefix=$2 labels=$3 label point before keys
    shift 3
    for label in $labels; do
        SKEL_FRAME_LOG=1 start_game --keys "$prefix" --screen-text "$WORK/shown.txt" "$@"
        # Caps come with the pointer's first move.
        xdotool mousemove --window "$GAME_WINDOW" 5 5 mousemove_relative 3 3
        poll 0.05 caps_are "$labels" || fail "$shape, '$prefix': caps '$(caps_shown)', not '$labels'"
        point=$(cap_point "$label")
        [ -n "$point" ] || fail "$shape, '$prefix': no cap $label"
        before=$(waits)
        # shellcheck disable=SC2086
        xdotool mousemove --window "$GAME_WINDOW" $point click 1
        poll 0.05 clicked || fail "$shape, '$prefix': the click at $point was no cap"
        poll 0.05 waited_since "$before" || fail "$shape, '$prefix': no wait after cap $label"
        keys=$(cap_keys)
        # A letter's or a digit's cap is that key; a suit's names that suit.
        case $label in
            [A-Z0-9]) [ "${keys,,}" = "${label,,}" ] || fail "$shape: cap $label typed '$keys'" ;;
            *) "$GAME" --headless --time "$RUN_TIME" --keys "$prefix $keys" --trace - |
                   grep -q "You choose ${label,,}\." || fail "$shape: cap $label ($keys) chose another suit" ;;
        esac
        "$CLOSE_WINDOW" "$GAME_WINDOW" || fail "cannot ask the window to close"
        expect_exit_zero "$shape, cap $label"
        headless_run expected "$prefix $keys"
        cmp -s "$WORK/expected.txt" "$WORK/shown.txt" ||
            fail "$shape, '$prefix', cap $label ($keys): $(diff "$WORK/expected.txt" "$WORK/shown.txt")"
        clicks=$((clicks + 1))
    done
}

# no_caps SHAPE KEYS ARGS...: the prompt the keys reach shows no caps.
no_caps() {
    local shape=$1 keys=$2
    shift 2
    SKEL_FRAME_LOG=1 start_game --keys "$keys" "$@"
    xdotool mousemove --window "$GAME_WINDOW" 5 5 mousemove_relative 3 3
    poll 0.05 caps_are none || fail "$shape, '$keys': caps '$(caps_shown)' where none belong"
    "$CLOSE_WINDOW" "$GAME_WINDOW" || fail "cannot ask the window to close"
    expect_exit_zero "$shape, no caps"
}

clicks=0
for shape in "${SHAPES[@]}"; do
    case $shape in
        4:3) display=1280x1024 args=(--window --scale 3) ;;
        *) display=$shape args=() ;;
    esac
    start_x "$display"
    start_window_manager
    # The noon deal: the hand's last card is the 8 of spades.
    check_caps "$shape" "2" "D S P H" "${args[@]}"
    check_caps "$shape" "2 P" "1 2 3 4 5 6 7 8 9" "${args[@]}"
    check_caps "$shape" "2 Left Enter" "Spades Hearts Diamonds Clubs" "${args[@]}"
    no_caps "$shape" "2 Q" "${args[@]}"
    kill "$WM_PID" 2>/dev/null && wait "$WM_PID" 2>/dev/null
    WM_PID=""
    stop_x
done
echo "PASS: $clicks caps clicked"
