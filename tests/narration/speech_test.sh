#!/usr/bin/env bash
# What --speech sends to speech-dispatcher. A private speech-dispatcher runs
# with a test configuration whose only voice is a generic module that writes
# each text it is given to a file, a line a text, after a short delay (so a
# text cancelled while it is being "spoken" is never written). Checked:
#   - a headless game speaks its said lines in order, and of a run of cursor
#     lines only the last one (each cancels the one before);
#   - without the service the game says so in one line and plays on;
#   - in a window, F2 speaks the screen's description again without reaching
#     the game, and a refused card's caption stands in the title, then goes.
#
#   speech_test.sh GAME CLOSE_WINDOW

GAME=$1
CLOSE_WINDOW=$2
command -v speech-dispatcher >/dev/null || { echo "SKIP: speech-dispatcher is not installed" >&2; exit 77; }
# shellcheck source=../e2e/x_session.sh
source "$(dirname "$0")/../e2e/x_session.sh"

SPEECHD_PID=""
stop_speech() {
    [ -n "$SPEECHD_PID" ] && kill "$SPEECHD_PID" 2>/dev/null && wait "$SPEECHD_PID" 2>/dev/null
    SPEECHD_PID=""
}
trap 'stop_speech; cleanup' EXIT

# Under the sanitizers, the libraries' own leaks at exit are not the game's;
# the slow unwinder finds the library frames that the suppressions name.
cat "$(dirname "$0")/../e2e/sdl_lsan.supp" "$(dirname "$0")/speechd_lsan.supp" >"$WORK/lsan.supp"
export LSAN_OPTIONS="suppressions=$WORK/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0"

SPOKEN="$WORK/spoken.txt"
mkdir -p "$WORK/speechd/modules" "$WORK/run" "$WORK/log"
cat >"$WORK/speechd/speechd.conf" <<CONF
LogLevel 3
LogDir "$WORK/log"
AudioOutputMethod "libao"
AddModule "recorder" "sd_generic" "recorder.conf"
DefaultModule recorder
DefaultLanguage "en"
CONF
cat >"$WORK/speechd/modules/recorder.conf" <<CONF
GenericExecuteSynth "sleep 0.15 && printf '%s\\\\n' \\'\$DATA\\' >> $SPOKEN"
GenericDelimiters "~"
GenericMaxChunkLength 10000
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "recorder"
CONF

# The game finds the service at its default place under XDG_RUNTIME_DIR, and
# may not start one of its own with the system's configuration.
export XDG_RUNTIME_DIR="$WORK/run"
export SPEECHD_CMD=/bin/false
speech-dispatcher -s -t 0 -C "$WORK/speechd" >"$WORK/speechd.out" 2>&1 &
SPEECHD_PID=$!
poll 0.05 test -S "$WORK/run/speech-dispatcher/speechd.sock" ||
    fail "speech-dispatcher did not start: $(cat "$WORK/speechd.out" "$WORK"/log/*)"

# wait_spoken LINES: waits until the file holds that many lines.
holds_lines() {
    [ -f "$SPOKEN" ] && [ "$(wc -l <"$SPOKEN")" -ge "$1" ]
}
wait_spoken() {
    poll 0.05 holds_lines "$1"
}

# said_lines TRACE [cursor]: the said lines of a trace; with "cursor" the
# lines about the cursor are left out but for a last line of the run. A
# headless run says everything at once, so each cursor line is cancelled by
# the next one, or interrupted by the next line about the play.
said_lines() {
    python3 - "$@" <<'PY'
import json, re, sys
lines = []
for record in open(sys.argv[1]):
    lines += json.loads(record)["said"]
if len(sys.argv) > 2:
    cursor = re.compile(r"^(\d+ of \w+, card \d+ of \d+|Suit to match: \w+)$")
    lines = [l for i, l in enumerate(lines) if not cursor.match(l) or i + 1 == len(lines)]
print("\n".join(lines))
PY
}

# expect_spoken LINES WHAT: the file holds just these lines. Once it holds as
# many, a marker is said by a client of our own at the game lines' priority:
# the service speaks in turn, so whatever the game still had queued comes
# out before the marker, and the marker's line says everything is in.
MARKER="end of the step"
expect_spoken() {
    local want_lines
    want_lines=$(printf '%s\n' "$1" | wc -l)
    wait_spoken "$want_lines" || fail "$2: fewer lines spoken than expected:$(diff <(printf '%s\n' "$1") "$SPOKEN")"
    spd-say -P message "$MARKER" || fail "$2: the marker could not be said"
    poll 0.05 grep -qx "$MARKER" "$SPOKEN" || fail "$2: the marker was never spoken: $(cat "$SPOKEN")"
    [ "$(grep -vx "$MARKER" "$SPOKEN")" = "$1" ] ||
        fail "$2: spoken differs from expected:$(diff <(printf '%s\n' "$1") <(grep -vx "$MARKER" "$SPOKEN"))"
    [ "$(tail -n 1 "$SPOKEN")" = "$MARKER" ] || fail "$2: the game spoke after the marker: $(cat "$SPOKEN")"
}

# 1. Cursor moves at the end of a run: only the last is spoken.
rm -f "$SPOKEN"
"$GAME" --headless --speech --time "$RUN_TIME" --keys "2 Right Right Right Right" \
    --trace "$WORK/cursor.jsonl" 2>"$WORK/cursor.err" || fail "headless --speech run failed"
[ -s "$WORK/cursor.err" ] && fail "the game printed: $(cat "$WORK/cursor.err")"
expected=$(said_lines "$WORK/cursor.jsonl" cursor)
printf '%s\n' "$expected" | tail -n 1 | grep -q ', card 5 of 7$' || fail "unexpected script result: $expected"
expect_spoken "$expected" "cursor run"

# 2. A lay and the computer's turn: every line, in order.
rm -f "$SPOKEN"
"$GAME" --headless --speech --time "$RUN_TIME" --keys "2 s Right Right Right Right Right Enter d" \
    --trace "$WORK/lay.jsonl" 2>"$WORK/lay.err" || fail "headless --speech run failed"
expected=$(said_lines "$WORK/lay.jsonl" cursor)
printf '%s\n' "$expected" | grep -q '^You lay ' || fail "no lay in: $expected"
expect_spoken "$expected" "lay run"

# 3. No service: one line, and the game plays on with its narration.
XDG_RUNTIME_DIR="$WORK/nothing-here" "$GAME" --headless --speech --time "$RUN_TIME" \
    --keys "2 Right" --trace "$WORK/silent.jsonl" 2>"$WORK/silent.err" ||
    fail "the game did not play on without the service"
[ "$(wc -l <"$WORK/silent.err")" = "1" ] || fail "not one line: $(cat "$WORK/silent.err")"
grep -q '^skelvandrium: no speech, playing on without it: ' "$WORK/silent.err" ||
    fail "unexpected message: $(cat "$WORK/silent.err")"
[ "$(said_lines "$WORK/silent.jsonl" | tail -n 1)" = "9 of spades, card 2 of 7" ] ||
    fail "the silent game did not go on"

# 4. The window: F2 repeats the table's description; a refused card's
# caption stands in the title for a while, then goes.
start_x
rm -f "$SPOKEN"
"$GAME" --headless --time "$RUN_TIME" --keys "2 x" --trace "$WORK/deal.jsonl" >/dev/null
description=$(python3 -c 'import json,sys; r=[json.loads(l) for l in open(sys.argv[1])]; print("\n".join(r[1]["said"][1:]))' "$WORK/deal.jsonl")
start_game --window --scale 1 --speech --keys "2"
expect_spoken "$(said_lines "$WORK/deal.jsonl")" "window start"
rm -f "$SPOKEN"
xdotool key F2
expect_spoken "$description" "F2"
# F2 reached no game step: Right still moves from the first card.
rm -f "$SPOKEN"
xdotool key Right
expect_spoken "9 of spades, card 2 of 7" "Right after F2"
rm -f "$SPOKEN"
xdotool key Return
wait_title "Skelvandrium - Sound: refused card" || fail "no caption in the title: '$title'"
expect_spoken "9 of spades matches neither 5 nor diamonds." "refused card"
wait_title "Skelvandrium" || fail "the caption did not go: '$title'"
"$CLOSE_WINDOW" "$GAME_WINDOW" || kill -INT "$GAME_PID"
expect_exit_zero "closing the window"

# 5. Menu choice 3 from a speaking window: the program started inherits no
# descriptor of the game's (the window's, the speech service's) but 0 to 2.
mkdir -p "$WORK/bin"
cat >"$WORK/bin/tornvale" <<HOST
#!/bin/sh
exec ls -l /proc/self/fd/ >"$WORK/host-fds.txt"
HOST
chmod +x "$WORK/bin/tornvale"
PATH="$WORK/bin:$PATH" "$GAME" --window --scale 1 --speech --keys "3" \
    >"$WORK/game.out" 2>"$WORK/game.err" &
poll 0.05 test -s "$WORK/host-fds.txt" || fail "the host program did not start: $(cat "$WORK/game.err")"
# ls itself reads the folder through one descriptor of its own.
inherited=$(grep ' -> ' "$WORK/host-fds.txt" | awk '$9 > 2' | grep -v '/fd$')
[ -z "$inherited" ] || fail "the host program inherited: $inherited"
echo "PASS"
