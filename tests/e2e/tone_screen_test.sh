#!/usr/bin/env bash
# A tone takes its time in the window, and the screen stands meanwhile: while
# the going-out tune plays, the window shows the message of who went out on
# row 25, and the next screen (the tally) comes only once the tune's 30
# ticks (1648 ms) have passed, as the frame log tells.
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

start_x
for entry in "${CASES[@]}"; do
    IFS='|' read -r RUN_TIME keys message <<<"$entry"
    SKEL_FRAME_LOG=1 start_game --window --scale 2 --keys "$keys"
    out_time=""
    # The computer's turns pause a second a step before it comes to that.
    for _ in $(seq 3000); do
        out_time=$(presents | grep -F "|$message" | head -n 1 | cut -d'|' -f1)
        [ -n "$out_time" ] && break
        sleep 0.01
    done
    [ -n "$out_time" ] || fail "no frame showed '$message': $(presents | tail -n 3)"
    capture_picture "$WORK/during.png" || fail "cannot capture the window"
    "$SCREEN_TEXT_OF" "$WORK/during.png" >"$WORK/during.txt" || fail "cannot read the capture"
    captured_row=$(sed -n 25p "$WORK/during.txt")
    [[ "$captured_row" == "$message"* ]] ||
        fail "while the tune plays row 25 shows '$captured_row', not '$message'"
    for _ in $(seq 300); do
        [ "$(presents | awk -F'|' -v t="$out_time" '$1 > t' | wc -l)" -gt 0 ] && break
        sleep 0.01
    done
    next_time=$(presents | awk -F'|' -v t="$out_time" '$1 > t { print $1; exit }')
    [ -n "$next_time" ] || fail "no screen came after '$message'"
    shown_ms=$(awk -v a="$out_time" -v b="$next_time" 'BEGIN { printf "%d", (b - a) * 1000 }')
    echo "'$message' stood $shown_ms ms (the tune: $TUNE_MS ms)"
    [ "$shown_ms" -ge "$TUNE_MS" ] || fail "the next screen came after $shown_ms ms, before the tune's end"
    [ "$shown_ms" -lt $((TUNE_MS + 1000)) ] || fail "the next screen came only after $shown_ms ms"
    kill -INT "$GAME_PID"
    expect_exit_zero "SIGINT"
done
echo "PASS"
