#!/usr/bin/env bash
# A tone takes its time in the window, and the screen stands meanwhile: while
# the going-out tune plays, the window shows the message of who went out on
# row 25, and the next screen (the tally) comes only once the tune's 30
# ticks (1648 ms) have passed, as the frame log's own times tell. How much
# longer it stood is printed, not judged; the test waits for each frame as
# long as it takes (CTest's timeout stops a game that hangs).
#
#   tone_screen_test.sh GAME SCREEN_TEXT_OF

GAME=$1
SCREEN_TEXT_OF=$(realpath "$2")
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

TUNE_MS=1648

# "time|keys|message": deals in which the player, then the computer, lays
# its last card with the script's last key.
CASES=(
    "12:00:02|2 Right Right Right Enter Right Enter Right Right Enter Right Enter Right Enter Enter Enter|You are out of cards!"
    "12:00:01|2 Enter Right Enter Enter Right Right Enter Right Enter Enter Enter d Right Enter|The computer is out of cards!"
)

# Seconds of each presented frame and its row 25, "TIME|ROW", one a line.
presents() {
    sed -n 's/^frame-log present \([0-9.]*\) |\(.*\)|$/\1|\2/p' "$WORK/game.err"
}

# Fails unless the game is still running, naming what it was waited for.
still_running() {
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before $1: $(presents | tail -n 3)"
}

start_x
for entry in "${CASES[@]}"; do
    IFS='|' read -r RUN_TIME keys message <<<"$entry"
    SKEL_FRAME_LOG=1 start_game --window --scale 2 --keys "$keys"
    # The computer's turns pause a second a step before it comes to that.
    while out_time=$(presents | grep -F "|$message" | head -n 1 | cut -d'|' -f1); [ -z "$out_time" ]; do
        still_running "a frame showed '$message'"
        sleep 0.01
    done
    capture_picture "$WORK/during.png" || fail "cannot capture the window"
    "$SCREEN_TEXT_OF" "$WORK/during.png" >"$WORK/during.txt" || fail "cannot read the capture"
    captured_row=$(sed -n 25p "$WORK/during.txt")
    [[ "$captured_row" == "$message"* ]] ||
        fail "while the tune plays row 25 shows '$captured_row', not '$message'"
    while next_time=$(presents | awk -F'|' -v t="$out_time" '$1 > t { print $1; exit }'); [ -z "$next_time" ]; do
        still_running "a screen came after '$message'"
        sleep 0.01
    done
    shown_ms=$(awk -v a="$out_time" -v b="$next_time" 'BEGIN { printf "%d", (b - a) * 1000 }')
    echo "'$message' stood $shown_ms ms (the tune: $TUNE_MS ms; the rest is a figure, not judged)"
    [ "$shown_ms" -ge "$TUNE_MS" ] || fail "the next screen came after $shown_ms ms, before the tune's end"
    kill -INT "$GAME_PID"
    expect_exit_zero "SIGINT"
done
echo "PASS"
