#!/usr/bin/env bash
# --speech against stand-in services on a Unix socket, in a window:
#   - one that takes the connection and never answers: the game still shows
#     the menu and then the table after "2", and SIGTERM ends it at once;
#   - one that answers and logs each command: every key the player types is
#     answered only after a cancel of what was pending, on both connections,
#     and F2 twice leaves one description; Ctrl cancels on both connections
#     and says nothing, and the game does not see it;
#   - one that dies after a few lines of the deal: the game says so once, on
#     standard error and in the window, plays on, and SIGTERM ends it at once;
#   - none at all: the window says so from the start, as standard error does.
#
#   speech_standin_test.sh GAME CLOSE_WINDOW

GAME=$1
CLOSE_WINDOW=$2
# shellcheck source=../e2e/x_session.sh
source "$(dirname "$0")/../e2e/x_session.sh"

# term_ends_game: SIGTERM ends the game, with exit 0, within a second.
term_ends_game() {
    kill -TERM "$GAME_PID"
    for _ in $(seq 20); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$GAME_PID" 2>/dev/null && fail "SIGTERM did not end the game within a second"
    expect_exit_zero "SIGTERM"
}
require Xvfb xdotool import convert compare python3

STANDIN_PID=""
stop_standin() {
    [ -n "$STANDIN_PID" ] && kill "$STANDIN_PID" 2>/dev/null && wait "$STANDIN_PID" 2>/dev/null
    STANDIN_PID=""
}
trap 'stop_standin; cleanup' EXIT

cat "$(dirname "$0")/../e2e/sdl_lsan.supp" "$(dirname "$0")/speechd_lsan.supp" >"$WORK/lsan.supp"
export LSAN_OPTIONS="suppressions=$WORK/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0"
export SPEECHD_ADDRESS="unix_socket:$WORK/speech.sock"
export SPEECHD_CMD=/bin/false

# start_standin MODE [LOG]
start_standin() {
    rm -f "$WORK/speech.sock"
    python3 "$(dirname "$0")/speech_standin.py" "$WORK/speech.sock" "$@" &
    STANDIN_PID=$!
    for _ in $(seq 100); do
        [ -S "$WORK/speech.sock" ] && return 0
        sleep 0.05
    done
    fail "the stand-in service did not start"
}

start_x

# 1. A service that never answers holds nothing up.
start_standin silent
headless_run table "2"
"$GAME" --headless --time "$RUN_TIME" --screenshot "$WORK/menu.png" >/dev/null ||
    fail "headless menu run failed"
start_game --window --scale 2 --speech
wait_for_picture "$WORK/menu.png"
xdotool key 2
wait_for_picture "$WORK/table.png"
term_ends_game
stop_standin

# 2. A service that answers: the log of what the game sent.
LOG="$WORK/commands.log"
rm -f "$LOG"
start_standin log "$LOG"

# settle: waits until the log has not grown for half a second; its length
# is left in $logged.
logged=0
settle() {
    local before=-1
    for _ in $(seq 40); do
        logged=$(wc -l <"$LOG" 2>/dev/null || echo 0)
        [ "$logged" = "$before" ] && return 0
        before=$logged
        sleep 0.5
    done
    fail "the game never stopped talking"
}

# answer_to KEY...: types the keys and checks that what it sent begins with a
# cancel on both connections; the lines it spoke are left in $spoken.
spoken=""
answer_to() {
    settle
    local from=$((logged + 1))
    xdotool key "$@"
    sleep 0.3
    settle
    local sent
    sent=$(tail -n "+$from" "$LOG")
    [ "$(printf '%s\n' "$sent" | head -n 2 | sort)" = "1 CANCEL SELF
2 CANCEL SELF" ] || fail "$* was not answered after a cancel on both connections: $sent"
    spoken=$(printf '%s\n' "$sent" | sed -n 's/^[0-9]* SPEAK //p')
    [ -n "$spoken" ] || fail "nothing was said after $*"
    after_last_cancel=$(printf '%s\n' "$sent" |
        awk '/ CANCEL SELF$/ { n = 0; delete said; next } / SPEAK / { said[++n] = $0 }
             END { for (i = 1; i <= n; i++) { sub(/^[0-9]* SPEAK /, "", said[i]); print said[i] } }')
}

"$GAME" --headless --time "$RUN_TIME" --keys "2 x" --trace "$WORK/deal.jsonl" >/dev/null
read_said() {
    python3 -c 'import json,sys; r=[json.loads(l) for l in open(sys.argv[1])]; print("\n".join(r[int(sys.argv[2])]["said"][int(sys.argv[3]):]))' "$@"
}
table_said=$(read_said "$WORK/deal.jsonl" 1 0)
description=$(read_said "$WORK/deal.jsonl" 1 1)

start_game --window --scale 2 --speech --new
answer_to 2
[ "$spoken" = "$table_said" ] || fail "after 2: said differs:$(diff <(printf '%s\n' "$table_said") <(printf '%s\n' "$spoken"))"
answer_to F2 F2
[ "$after_last_cancel" = "$description" ] ||
    fail "F2 twice did not leave one description:$(diff <(printf '%s\n' "$description") <(printf '%s\n' "$after_last_cancel"))"
answer_to Right
[ "$spoken" = "Card 2 of 7: 9 of spades" ] || fail "after Right: said '$spoken'"
settle
from=$((logged + 1))
xdotool key ctrl
sleep 0.3
settle
sent=$(tail -n "+$from" "$LOG")
[ "$(printf '%s\n' "$sent" | sort)" = "1 CANCEL SELF
2 CANCEL SELF" ] || fail "Ctrl did not cancel both connections and say nothing: $sent"
headless_run cursor2 "2 Right"
wait_for_picture "$WORK/cursor2.png"
"$CLOSE_WINDOW" "$GAME_WINDOW" || kill -INT "$GAME_PID"
expect_exit_zero "closing the window"
[ -s "$WORK/game.err" ] && fail "the game printed: $(cat "$WORK/game.err")"

# 3. A service that dies after the menu's six lines and four of the deal.
stop_standin
rm -f "$LOG"
start_standin dies "$LOG" 10
headless_run laid "2 Right Right Right Right Right Enter"
start_game --window --scale 2 --speech --new
for _ in $(seq 100); do
    [ "$(grep -c " SPEAK " "$LOG" 2>/dev/null)" = "6" ] && break
    sleep 0.05
done
[ "$(grep -c " SPEAK " "$LOG")" = "6" ] || fail "the menu was not said: $(cat "$LOG")"
xdotool key 2
for _ in $(seq 100); do
    grep -q " DIES$" "$LOG" 2>/dev/null && break
    sleep 0.05
done
grep -q " DIES$" "$LOG" || fail "the stand-in never died: $(cat "$LOG")"
wait_title "Skelvandrium - No speech: playing on without it" ||
    fail "the window did not say that speech was lost: '$title'"
started=$(date +%s%N)
xdotool key Right Right Right Right Right Return
wait_for_picture "$WORK/laid.png"
echo "after the service died: the lay and the computer's answer shown in $((($(date +%s%N) - started) / 1000000)) ms"
[ "$(wc -l <"$WORK/game.err")" = "1" ] || fail "not one line on standard error: $(cat "$WORK/game.err")"
grep -q '^skelvandrium: no speech, playing on without it: ' "$WORK/game.err" ||
    fail "unexpected message: $(cat "$WORK/game.err")"
term_ends_game

# 4. No service at all. The window is found by the start of its title, which
# the notice changes.
stop_standin
rm -f "$WORK/speech.sock"
set -m
"$GAME" --window --scale 2 --speech --new >"$WORK/game.out" 2>"$WORK/game.err" &
GAME_PID=$!
set +m
GAME_WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name '^Skelvandrium' | head -n 1)
[ -n "$GAME_WINDOW" ] || fail "no game window appeared: $(cat "$WORK/game.err")"
wait_title "Skelvandrium - No speech: playing on without it" ||
    fail "the window did not say that there is no speech: '$title'"
[ "$(wc -l <"$WORK/game.err")" = "1" ] || fail "not one line on standard error: $(cat "$WORK/game.err")"
grep -q '^skelvandrium: no speech, playing on without it: ' "$WORK/game.err" ||
    fail "unexpected message: $(cat "$WORK/game.err")"
"$CLOSE_WINDOW" "$GAME_WINDOW" || kill -INT "$GAME_PID"
expect_exit_zero "closing the window"
echo "PASS"
