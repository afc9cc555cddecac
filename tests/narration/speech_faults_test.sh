#!/usr/bin/env bash
# --speech in a window against stand-in services that misbehave, each from
# the first answer or after some lines of the play: one whose answer is an
# empty line, one whose answer is no answer at all, one that never answers,
# one that dies, one that answers each line late. With each the game plays
# on: the keys typed the moment the window appears all reach it, a lost
# service is told once on standard error and in the window's title, speech
# lost in the play (after lines were spoken) is also told by its falling pair
# of tones (the window's frame log names each tone), and SIGTERM ends the
# game with exit 0 (the time it took is printed).
#
#   speech_faults_test.sh GAME CLOSE_WINDOW

GAME=$1
# shellcheck disable=SC2034 # x_session.sh takes it from its callers
CLOSE_WINDOW=$2
# shellcheck source=../e2e/x_session.sh
source "$(dirname "$0")/../e2e/x_session.sh"
require Xvfb xdotool xprop import convert compare python3

# shellcheck source=standin_session.sh
source "$(dirname "$0")/standin_session.sh"

start_x
KEYS="2 Right Right"
headless_run keys "$KEYS"

# The game's standard error without its frame log, and the frame log's tones,
# one frequency a line.
said_on_stderr() {
    grep -v '^frame-log ' "$WORK/game.err"
}
told_on_stderr() {
    said_on_stderr | grep -q .
}
tones() {
    sed -n 's/^frame-log tone [0-9.]* \([0-9]*\)$/\1/p' "$WORK/game.err"
}
# lost_sound: the falling pair, 660 Hz then 440 Hz, among the tones.
lost_sound() {
    tones | tr '\n' ' ' | grep -q '660 440 '
}

# run_case NAME MODE ARG LOST SOUND: LOST is 1 when the service is to be
# found lost, SOUND 1 when it is lost after speaking (and so sounds).
run_case() {
    local name=$1 mode=$2 arg=$3 lost=$4 sound=$5
    stop_standin
    rm -f "$WORK/speech.sock" "$WORK/$name.log"
    python3 "$(dirname "$0")/speech_standin.py" "$WORK/speech.sock" "$mode" "$WORK/$name.log" "$arg" &
    STANDIN_PID=$!
    poll 0.05 test -S "$WORK/speech.sock" || fail "$name: the stand-in service did not start"
    set -m
    SKEL_FRAME_LOG=1 "$GAME" --window --scale 2 --speech --new --time "$RUN_TIME" >"$WORK/game.out" 2>"$WORK/game.err" &
    GAME_PID=$!
    set +m
    GAME_WINDOW=$(timeout "$HANG_GUARD" xdotool search --sync --onlyvisible --name '^Skelvandrium' | head -n 1)
    [ -n "$GAME_WINDOW" ] || fail "$name: no game window appeared: $(cat "$WORK/game.err")"
    # Every title the window shows from here on, the one it has first.
    xprop -spy -id "$GAME_WINDOW" WM_NAME >"$WORK/titles" 2>/dev/null &
    SPY_PID=$!
    timeout "$HANG_GUARD" xdotool windowfocus --sync "$GAME_WINDOW" || fail "$name: the window never took the keyboard"
    # shellcheck disable=SC2086
    xdotool key $KEYS
    wait_for_picture "$WORK/keys.png"
    if [ "$lost" = "1" ]; then
        poll 0.05 told_on_stderr || fail "$name: the lost service was never told"
        # The window tells it once, as standard error does.
        poll 0.05 grep -q 'No speech: playing on without it' "$WORK/titles" ||
            fail "$name: the window did not tell of it: $(cat "$WORK/titles")"
        # Each step of the play after the loss still goes on.
        xdotool key Left
        headless_run after "$KEYS Left"
        wait_for_picture "$WORK/after.png"
        [ "$(said_on_stderr | wc -l)" = "1" ] || fail "$name: not one line on standard error: $(said_on_stderr)"
        said_on_stderr | grep -q '^skelvandrium: no speech, playing on without it: [^:]*[^: ]$' ||
            fail "$name: unexpected message: $(said_on_stderr)"
        if [ "$sound" = "1" ]; then
            poll 0.05 lost_sound || fail "$name: speech lost in the play did not sound: tones $(tones | tr '\n' ' ')"
        else
            ! lost_sound || fail "$name: the sound of speech lost, with none spoken yet"
        fi
    else
        [ -n "$(said_on_stderr)" ] && fail "$name: the game printed: $(said_on_stderr)"
        ! lost_sound || fail "$name: the sound of speech lost, with speech not lost"
    fi
    kill "$SPY_PID"
    wait "$SPY_PID" 2>/dev/null
    [ "$(grep -c 'No speech' "$WORK/titles")" = "$lost" ] ||
        fail "$name: the window told of it $(grep -c 'No speech' "$WORK/titles") times: $(cat "$WORK/titles")"
    local started
    started=$(date +%s%N)
    kill -TERM "$GAME_PID"
    expect_exit_zero "SIGTERM ($name)"
    echo "$name: $(said_on_stderr | head -c 200 | tr '\n' ' ')"
    echo "$name: SIGTERM to exit $((($(date +%s%N) - started) / 1000000)) ms"
}

# NAME MODE ARG LOST SOUND, as run_case takes them; ONLY=NAME runs just that
# one.
CASES=(
    "empty-at-start empty 0 1 0"
    "garbage-at-start garbage 0 1 0"
    "empty-in-play empty 8 1 1"
    "garbage-in-play garbage 8 1 1"
    "never-answers silent 0 1 0"
    "dies-in-play dies 8 1 1"
    "slow slow 95 0 0"
)
for case in "${CASES[@]}"; do
    # shellcheck disable=SC2086
    set -- $case
    [ -n "${ONLY:-}" ] && [ "$ONLY" != "$1" ] && continue
    run_case "$@"
done
echo "PASS"
