#!/usr/bin/env bash
# Two windows, one kept game: the second window says in one line that the
# game is open in another window and plays a game of its own from the menu;
# none of its keys, nor its quit to the menu, changes the first window's
# record, and after both have ended the next start continues the first
# window's game.
#
#   two_windows_test.sh GAME

GAME=$1
source "$(dirname "$0")/x_session.sh"

RECORD="$XDG_STATE_HOME/skelvandrium/game.record"
SECOND_PID=""
trap '[ -n "$SECOND_PID" ] && kill "$SECOND_PID" 2>/dev/null; cleanup' EXIT

# type_key XDOTOOL_KEY SCRIPT_NAME: one key in the window that has the
# keyboard; it must then show what the headless run of that window's keys so
# far shows. $keys_var names the variable holding that window's keys.
type_key() {
    xdotool key "$1"
    local -n keys=$keys_var
    keys="${keys:+$keys }$2"
    headless_run "$keys_var-${#keys}" "$keys"
    wait_for_picture "$WORK/$keys_var-${#keys}.png" || fail "after '$keys' in the $keys_var window"
}

# Both are set through type_key's nameref.
# shellcheck disable=SC2034
first="" second=""
start_x
start_game --window --scale 2
FIRST_PID=$GAME_PID FIRST_WINDOW=$GAME_WINDOW
keys_var=first
for key in 2 Right; do type_key "$key" "$key"; done
[ -s "$RECORD" ] || fail "the first window keeps no game"
cp "$RECORD" "$WORK/first.record"

# The second window: found by its process, as both have the same name.
set -m
"$GAME" --time "$RUN_TIME" --window --scale 2 >"$WORK/second.out" 2>"$WORK/second.err" &
SECOND_PID=$!
set +m
GAME_WINDOW=$(timeout "$HANG_GUARD" xdotool search --sync --onlyvisible --pid "$SECOND_PID" | head -n 1)
[ -n "$GAME_WINDOW" ] || fail "no second window appeared: $(cat "$WORK/second.err")"
timeout "$HANG_GUARD" xdotool windowfocus --sync "$GAME_WINDOW" || fail "the second window never took the keyboard"
headless_run menu ""
wait_for_picture "$WORK/menu.png" || fail "the second window does not start at the menu"
keys_var=second
for key in 2 Left Left; do type_key "$key" "$key"; done
cmp -s "$RECORD" "$WORK/first.record" || fail "the second window's keys changed the first one's record"
type_key q q
type_key y y
cmp -s "$RECORD" "$WORK/first.record" || fail "the second window's quit changed the first one's record"
kill -TERM "$SECOND_PID"
wait "$SECOND_PID" || fail "the second window did not end with exit 0: $(cat "$WORK/second.err")"
SECOND_PID=""
if [ "$(wc -l <"$WORK/second.err")" != "1" ] || ! grep -q "is open in another window" "$WORK/second.err"; then
    fail "the second window did not say it in one line: $(cat "$WORK/second.err")"
fi
cmp -s "$RECORD" "$WORK/first.record" || fail "the second window's end changed the first one's record"

# The first window plays on and keeps its game.
GAME_PID=$FIRST_PID GAME_WINDOW=$FIRST_WINDOW
timeout "$HANG_GUARD" xdotool windowfocus --sync "$GAME_WINDOW" || fail "the first window never took the keyboard back"
keys_var=first
type_key Return Enter
kill -TERM "$GAME_PID"
expect_exit_zero "SIGTERM in the first window"
[ -s "$WORK/game.err" ] && fail "the first window printed: $(cat "$WORK/game.err")"

start_game --window --scale 2
wait_for_picture "$WORK/first-${#first}.png" || fail "the first window's game does not continue after both end"
kill -TERM "$GAME_PID"
expect_exit_zero "SIGTERM after continuing"
if compgen -G "$XDG_STATE_HOME/skelvandrium/*.bad*" >/dev/null; then
    fail "a good record was set aside"
fi
echo "PASS"
