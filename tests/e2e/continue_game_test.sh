#!/usr/bin/env bash
# A game played in the window survives its end: after SIGTERM and after
# SIGKILL the next start shows the screen the headless run of the keys typed
# so far shows, and a further key plays on as that headless run would. A run
# left at the menu keeps nothing, and --new starts at the menu.
#
#   continue_game_test.sh GAME

GAME=$1
source "$(dirname "$0")/x_session.sh"

RECORD="$XDG_STATE_HOME/skelvandrium/game.record"
script=""

# type_key XDOTOOL_KEY SCRIPT_NAME: one key in the window; the window must
# then show what the headless run of every key so far shows.
type_key() {
    xdotool key "$1"
    script="${script:+$script }$2"
    headless_run "after-${#script}" "$script"
    wait_for_picture "$WORK/after-${#script}.png" || fail "after '$script'"
}

# restart SIGNAL: ends the game with the signal and starts it again; the
# window must come back at the screen of the keys typed so far.
restart() {
    kill "-$1" "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=""
    [ -s "$RECORD" ] || fail "no game was kept after SIG$1"
    start_game --window --scale 2
    wait_for_picture "$WORK/after-${#script}.png" || fail "the game does not continue after SIG$1"
}

start_x
start_game --window --scale 2
for key in 2 Right Right d; do type_key "$key" "$key"; done
restart TERM
type_key Left Left
restart KILL
type_key Return Enter

# Quitting the game goes back to the menu, where nothing is kept.
type_key q q
type_key y y
[ -e "$RECORD" ] && fail "the menu after a quit still keeps a game"
type_key 2 2
[ -s "$RECORD" ] || fail "a new game from the menu is not kept"

kill -TERM "$GAME_PID"
expect_exit_zero "SIGTERM"
start_game --window --scale 2 --new
headless_run menu ""
wait_for_picture "$WORK/menu.png" || fail "--new does not start at the menu"
[ -e "$RECORD" ] && fail "--new left the kept game in place"
kill -TERM "$GAME_PID"
expect_exit_zero "SIGTERM after --new"
if compgen -G "$XDG_STATE_HOME/skelvandrium/*.bad*" >/dev/null; then
    fail "a good record was set aside"
fi
[ -s "$WORK/game.err" ] && fail "the game printed: $(cat "$WORK/game.err")"

# A record that cannot be continued is set aside with one line, and the game
# starts at the menu.
printf 'skelvandrium game record 1\nversion 0\n' >"$RECORD"
start_game --window --scale 2
wait_for_picture "$WORK/menu.png" || fail "a record cut short does not start a new game"
aside=$(compgen -G "$RECORD.bad-*T*Z")
cmp -s "$aside" <(printf 'skelvandrium game record 1\nversion 0\n') ||
    fail "the record cut short was not set aside as game.record.bad-TIME"
if [ "$(wc -l <"$WORK/game.err")" != "1" ] || ! grep -q "(cut short).*set aside" "$WORK/game.err"; then
    fail "the game did not say it in one line: $(cat "$WORK/game.err")"
fi
kill -TERM "$GAME_PID"
expect_exit_zero "SIGTERM after a bad record"
echo "PASS"
