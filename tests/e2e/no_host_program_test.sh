#!/usr/bin/env bash
# Menu choice 3 leaves for the host program; where there is none the window
# says so before it goes (its title and a notice over or beside the picture),
# for as long as a notice stands or until the player presses a key, and the
# run ends as a quit does: exit 0, the one line on standard error.
#
#   no_host_program_test.sh GAME

GAME=$1
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

command -v tornvale >/dev/null && { echo "SKIP: a host program is installed" >&2; exit 77; }
NOTICE="Skelvandrium - No tornvale here to leave for: the game ends"
start_x
for ending in key time; do
    # The notice is the title from the first: the window is found by its
    # beginning.
    set -m
    "$GAME" --window --scale 2 --keys 3 >"$WORK/game.out" 2>"$WORK/game.err" &
    GAME_PID=$!
    set +m
    GAME_WINDOW=$(timeout "$HANG_GUARD" xdotool search --sync --onlyvisible --name '^Skelvandrium' | head -n 1)
    [ -n "$GAME_WINDOW" ] || fail "no game window appeared: $(cat "$WORK/game.err")"
    wait_title "$NOTICE" || fail "the title says '$title', not the notice"
    if [ "$ending" = key ]; then
        xdotool key --window "$GAME_WINDOW" space
    fi
    expect_exit_zero "choice 3 without a host program, ended by $ending"
    [ "$(cat "$WORK/game.err")" = "skelvandrium: tornvale is not on PATH; quitting" ] ||
        fail "standard error: $(cat "$WORK/game.err")"
done
echo "PASS"
