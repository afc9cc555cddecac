#!/usr/bin/env bash
# Prints how a short fixed round sounds with --speech: the game in a window
# under a private Xvfb, spoken through a private speech-dispatcher with
# espeak-ng, whose audio goes to a private pulseaudio's null sink (which
# plays in real time, so speech takes as long as it would on a speaker).
# From speech-dispatcher's log it prints each key and each line, with the
# time it was queued and the time it began to be spoken, in seconds from the
# first key; a line queued but never spoken was cancelled or dropped. A
# figure, not a test: it judges nothing.
#
#   tools/speech_round.sh [GAME]     (GAME: build/release/skelvandrium)
#
# Needs Xvfb, xdotool, speech-dispatcher with speech-dispatcher-espeak-ng,
# pulseaudio (with pactl) and python3.

set -u
GAME=$(realpath "${1:-build/release/skelvandrium}")
[ -x "$GAME" ] || { echo "speech_round.sh: no game at $GAME" >&2; exit 1; }
for tool in Xvfb xdotool speech-dispatcher pulseaudio pactl python3; do
    command -v "$tool" >/dev/null || { echo "speech_round.sh: $tool is not installed" >&2; exit 1; }
done
MODULE=""
for dir in /usr/lib/speech-dispatcher-modules /usr/lib/x86_64-linux-gnu/speech-dispatcher-modules; do
    [ -x "$dir/sd_espeak-ng" ] && MODULE="$dir/sd_espeak-ng"
done
[ -n "$MODULE" ] || { echo "speech_round.sh: no sd_espeak-ng (speech-dispatcher-espeak-ng)" >&2; exit 1; }

# shellcheck source=tools/private_pulse.sh
source "$(dirname "$0")/private_pulse.sh"
WORK=$(mktemp -d)
PIDS=()
cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null; done
    [ -n "${KEEP_WORK:-}" ] && cp -r "$WORK" "$KEEP_WORK"; rm -rf "$WORK"
}
trap cleanup EXIT
die() {
    echo "speech_round.sh: $*" >&2
    exit 1
}

mkdir -p "$WORK/home" "$WORK/run" "$WORK/log" "$WORK/conf/modules" "$WORK/state"
export HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/run" XDG_STATE_HOME="$WORK/state"
export SPEECHD_ADDRESS="unix_socket:$WORK/run/speech-dispatcher/speechd.sock"
export SPEECHD_CMD=/bin/false

start_private_pulse "$WORK" || exit 1

cat >"$WORK/conf/speechd.conf" <<CONF
LogLevel 5
LogDir "$WORK/log"
AudioOutputMethod "pulse"
AudioPulseServer "unix:$WORK/pulse.sock"
AddModule "espeak-ng" "$MODULE" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "en"
CONF
: >"$WORK/conf/modules/espeak-ng.conf"
speech-dispatcher -s -t 0 -C "$WORK/conf" >"$WORK/speechd.out" 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do
    [ -S "$WORK/run/speech-dispatcher/speechd.sock" ] && break
    sleep 0.05
done
[ -S "$WORK/run/speech-dispatcher/speechd.sock" ] ||
    die "speech-dispatcher did not start: $(cat "$WORK/speechd.out")"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
PIDS+=($!)
for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.05
done
[ -s "$WORK/display" ] || die "Xvfb did not start"
DISPLAY=":$(head -n 1 "$WORK/display")"
export DISPLAY

"$GAME" --window --scale 2 --speech --time 12:00:00 >"$WORK/game.out" 2>"$WORK/game.err" &
GAME_PID=$!
PIDS+=("$GAME_PID")
WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name '^Skelvandrium' | head -n 1)
[ -n "$WINDOW" ] || die "no game window: $(cat "$WORK/game.err")"
timeout 10 xdotool windowfocus --sync "$WINDOW" || die "the window never took the keyboard"
sleep 1

# The round, as a quick player types it: the deal, a card refused, four
# steps to the 5 of hearts and its lay (the computer answers), a draw, the
# table described again.
: >"$WORK/keys"
press() {
    echo "$(date +%s.%N) $1" >>"$WORK/keys"
    xdotool key "$1"
}
press 2
sleep 1.5
press Right
sleep 0.4
press Return
sleep 4
for _ in 1 2 3 4; do
    press Right
    sleep 0.25
done
sleep 0.25
press Return
sleep 8
press d
sleep 3
press F2
# Until speech-dispatcher has been quiet for 2 s (its log grows while it
# sends audio), at most 90 s.
last=""
for _ in $(seq 45); do
    sleep 2
    now=$(stat -c %s "$WORK/log/speech-dispatcher.log")
    [ "$now" = "$last" ] && break
    last=$now
done
kill "$GAME_PID" 2>/dev/null

echo "game: $GAME ($("$GAME" --version 2>/dev/null))"
python3 - "$WORK/keys" "$WORK/log/speech-dispatcher.log" <<'PY'
import datetime
import re
import sys

keys = []
for line in open(sys.argv[1]):
    stamp, key = line.split()
    keys.append((float(stamp), key))
start = keys[0][0]
stamp = re.compile(r"^\[\w+ (\w+ +\d+ [\d:]+ \d+) : (\d+)\]")
queued = re.compile(r"Queueing message \|(.*)\| with priority")
spoken = re.compile(r"Command sent to output module: \|<speak>(.*)</speak>\|")


def seconds(match):
    when = datetime.datetime.strptime(match.group(1), "%b %d %H:%M:%S %Y")
    return when.replace(tzinfo=datetime.timezone.utc).timestamp() + int(match.group(2)) / 1e6


events = []
pending = []  # [text, queued at, spoken at, connection, cancelled]
data = re.compile(r"speechd: +(\d+):DATA:\|(.*)$")
connection = None
for line in open(sys.argv[2], errors="replace"):
    at = stamp.match(line)
    if not at:
        continue
    t = seconds(at) - start
    if m := data.search(line):
        connection = m.group(1)
        if m.group(2).startswith("CANCEL"):
            for item in pending:
                if item[2] is None and item[3] == connection:
                    item[4] = True
    elif m := queued.search(line):
        pending.append([m.group(1), t, None, connection, False])
    elif m := spoken.search(line):
        text = re.sub(r'<mark name="[^"]*"/>', "", m.group(1))
        text = text.replace("&apos;", "'").replace("&amp;", "&")
        for item in pending:
            if item[2] is None and not item[4] and item[0] == text:
                item[2] = t
                break
pending = [item[:3] for item in pending]
for text, q, s in pending:
    events.append((s if s is not None else q, text, q, s))
for when, key in keys:
    events.append((when - start, None, key, None))
events.sort(key=lambda e: e[0])
said = sum(1 for e in events if e[1] is not None and e[3] is not None)
dropped = sum(1 for e in events if e[1] is not None and e[3] is None)
print(f"{'time':>7}  what")
for when, text, q, s in events:
    if text is None:
        print(f"{when:7.2f}  KEY {q}")
    elif s is None:
        print(f"{when:7.2f}      queued, never spoken: {text}")
    else:
        print(f"{when:7.2f}      said (queued {q:6.2f}, {s - q:5.2f} s later): {text}")
last_key = keys[-1][0] - start
last_said = max((e[3] for e in events if e[1] is not None and e[3] is not None), default=0)
print(f"lines spoken {said}, never spoken {dropped}; the last key at {last_key:.2f} s, "
      f"the last line began at {last_said:.2f} s")
PY
echo "game's standard error:"
cat "$WORK/game.err"
