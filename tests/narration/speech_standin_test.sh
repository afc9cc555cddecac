#!/usr/bin/env bash
# --speech against stand-in services on a Unix socket, in a window:
#   - one that takes the connection and never answers: the game still shows
#     the menu and then the table after "2", and SIGTERM ends it;
#   - one that answers and logs each command: every key the player types is
#     answered only after a cancel of what it makes stale (the cursor's line
#     and a description, on their connection), while the play's lines not
#     yet heard stay; F2 twice leaves one description; Ctrl cancels on all
#     three connections and says nothing, and the game does not see it;
#   - one that dies after a few lines of the deal: the game says so once, on
#     standard error and in the window, plays on, and SIGTERM ends it;
#   - none at all: the window says so from the start, as standard error does.
#
#   speech_standin_test.sh GAME CLOSE_WINDOW

GAME=$1
CLOSE_WINDOW=$2
# shellcheck source=../e2e/x_session.sh
source "$(dirname "$0")/../e2e/x_session.sh"

# term_ends_game: SIGTERM ends the game, with exit 0, a service that holds
# its answers back notwithstanding.
term_ends_game() {
    kill -TERM "$GAME_PID"
    expect_exit_zero "SIGTERM"
}
require Xvfb xdotool import convert compare python3

# shellcheck source=standin_session.sh
source "$(dirname "$0")/standin_session.sh"

# start_standin MODE [LOG]
start_standin() {
    rm -f "$WORK/speech.sock"
    python3 "$(dirname "$0")/speech_standin.py" "$WORK/speech.sock" "$@" &
    STANDIN_PID=$!
    poll 0.05 test -S "$WORK/speech.sock" || fail "the stand-in service did not start"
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

# The log's lines so far, and how many of them the steps below have read.
log_lines() { wc -l <"$LOG" 2>/dev/null || echo 0; }
logged=0

# answered FROM CANCELS LAST: from line FROM on, the log holds CANCELS
# cancels and, after the last of them, a text LAST ("" for none: then
# nothing after them at all).
answered() {
    local sent
    sent=$(tail -n "+$1" "$LOG")
    [ "$(printf '%s\n' "$sent" | grep -c ' CANCEL SELF$')" -ge "$2" ] || return 1
    local after
    after=$(printf '%s\n' "$sent" | awk '/ CANCEL SELF$/ { n = 0; delete said; next } { said[++n] = $0 }
                                         END { for (i = 1; i <= n; i++) print said[i] }')
    if [ -z "$3" ]; then
        [ -z "$after" ]
    else
        [ "$(printf '%s\n' "$after" | grep ' SPEAK ' | tail -n 1 | sed 's/^[0-9]* SPEAK //')" = "$3" ]
    fi
}

# send_keys LAST KEY...: types the keys once the game has sent nothing since
# the step before, and waits until it has cancelled once for each key and
# then said LAST (CANCELS_PER_KEY cancels for each, when set); what it sent is left in $sent. A line the
# game still sends late shows up before the next step's cancels and fails it.
sent=""
send_keys() {
    local last=$1
    shift
    [ "$(log_lines)" = "$logged" ] || fail "the game sent more after the step before: $(tail -n "+$((logged + 1))" "$LOG")"
    local from=$((logged + 1))
    xdotool key "$@"
    poll 0.05 answered "$from" $((${CANCELS_PER_KEY:-1} * $#)) "$last" ||
        fail "$* was not answered with '$last' after cancels: $(tail -n "+$from" "$LOG")"
    logged=$(log_lines)
    sent=$(tail -n "+$from" "$LOG")
}

# answer_to LAST KEY...: types the keys and checks that what it sent begins
# with a cancel of the cursor's connection only (the second), so that the
# play's lines still queued are heard; the lines it spoke are left in
# $spoken.
spoken=""
answer_to() {
    send_keys "$@"
    shift
    [ "$(printf '%s\n' "$sent" | head -n 1)" = "2 CANCEL SELF" ] ||
        fail "$* was not answered after a cancel of the cursor's connection: $sent"
    printf '%s\n' "$sent" | grep -q '^1 CANCEL' && fail "$* cancelled the play's lines: $sent"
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
said_last=$(printf '%s\n' "$table_said" | tail -n 1)
menu_said() { [ "$(grep -c " SPEAK " "$LOG" 2>/dev/null)" = "6" ]; }

start_game --window --scale 2 --speech --new
poll 0.05 menu_said || fail "the menu was not said: $(cat "$LOG")"
logged=$(log_lines)
answer_to "$said_last" 2
[ "$spoken" = "$table_said" ] || fail "after 2: said differs:$(diff <(printf '%s\n' "$table_said") <(printf '%s\n' "$spoken"))"
answer_to "$(printf '%s\n' "$description" | tail -n 1)" F2 F2
[ "$after_last_cancel" = "$description" ] ||
    fail "F2 twice did not leave one description:$(diff <(printf '%s\n' "$description") <(printf '%s\n' "$after_last_cancel"))"
answer_to "9 of spades, card 2 of 7" Right
[ "$spoken" = "9 of spades, card 2 of 7" ] || fail "after Right: said '$spoken'"
CANCELS_PER_KEY=3 send_keys "" ctrl
[ "$(printf '%s\n' "$sent" | sort)" = "1 CANCEL SELF
2 CANCEL SELF
3 CANCEL SELF" ] || fail "Ctrl did not cancel every connection and say nothing: $sent"
headless_run cursor2 "2 Right"
wait_for_picture "$WORK/cursor2.png"
"$CLOSE_WINDOW" "$GAME_WINDOW" || kill -INT "$GAME_PID"
expect_exit_zero "closing the window"
[ -s "$WORK/game.err" ] && fail "the game printed: $(cat "$WORK/game.err")"
# The game has ended: all it sent is in, and nothing was said after Ctrl.
tail -n "+$((logged + 1))" "$LOG" | grep ' SPEAK ' && fail "the game spoke after Ctrl"

# 3. A service that dies after the menu's six lines and the deal's first.
stop_standin
rm -f "$LOG"
start_standin dies "$LOG" 7
headless_run laid "2 Right Right Right Right Right Enter"
start_game --window --scale 2 --speech --new
poll 0.05 menu_said || fail "the menu was not said: $(cat "$LOG")"
xdotool key 2
poll 0.05 grep -q " DIES$" "$LOG" || fail "the stand-in never died: $(cat "$LOG")"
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
GAME_WINDOW=$(timeout "$HANG_GUARD" xdotool search --sync --onlyvisible --name '^Skelvandrium' | head -n 1)
[ -n "$GAME_WINDOW" ] || fail "no game window appeared: $(cat "$WORK/game.err")"
wait_title "Skelvandrium - No speech: playing on without it" ||
    fail "the window did not say that there is no speech: '$title'"
[ "$(wc -l <"$WORK/game.err")" = "1" ] || fail "not one line on standard error: $(cat "$WORK/game.err")"
grep -q '^skelvandrium: no speech, playing on without it: ' "$WORK/game.err" ||
    fail "unexpected message: $(cat "$WORK/game.err")"
"$CLOSE_WINDOW" "$GAME_WINDOW" || kill -INT "$GAME_PID"
expect_exit_zero "closing the window"
echo "PASS"
