#!/usr/bin/env bash
# Plays a whole game by ear and prints what the waiting cost: the game in a
# window under a private Xvfb, spoken through a private speech-dispatcher
# with espeak-ng, whose audio goes to a private pulseaudio's null sink (which
# plays in real time, so speech takes as long as it would on a speaker). A
# player of our own chooses every key only from the lines heard in full (a
# line's end in speech-dispatcher's log): it lays the first card that
# matches (an eight last), else draws, walks the cursor there one key at a
# time, hearing each step, and answers every other prompt with Enter. From
# the game's frame log (when it began to wait) and speech-dispatcher's log
# (when each line was queued, began and ended) it prints:
#   - the share of the game spent waiting for stale speech: from each wait's
#     start to the moment the line the player acts on began;
#   - from a turn's wait to hearing its prompt, median and worst;
#   - from a computer's move to hearing it, median and worst;
#   - the lines of the play (not the cursor's, not a description) lost
#     unheard: queued and never spoken to their end;
#   - what was being said in those waits, per kind of line, and the gaps.
# A line the game says may hold several (the table, the computer's move and
# the prompt after it): the player takes its parts, a sentence each, in
# order, once the whole line is heard. Speech-dispatcher's log gives when a
# line began and ended, not its parts: a part is taken to begin as far into
# the line's time as its first letter is into the line's letters (espeak-ng
# speaks at an even pace: a line's length in letters gives its time to
# within 0.2 s, median). The figures for a prompt said after a move are given
# both to that part and to the line's start.
# A figure, not a test: it judges nothing.
#
#   tools/speech_game.sh [GAME [ROUNDS]]   (GAME: build/release/skelvandrium;
#                                           ROUNDS: 0 for the whole game)
# Needs Xvfb, xdotool, speech-dispatcher with speech-dispatcher-espeak-ng,
# pulseaudio (with pactl) and python3.

set -u
GAME=$(realpath "${1:-build/release/skelvandrium}")
ROUNDS=${2:-0}
[ -x "$GAME" ] || { echo "speech_game.sh: no game at $GAME" >&2; exit 1; }
for tool in Xvfb xdotool speech-dispatcher pulseaudio pactl python3; do
    command -v "$tool" >/dev/null || { echo "speech_game.sh: $tool is not installed" >&2; exit 1; }
done
MODULE=""
for dir in /usr/lib/speech-dispatcher-modules /usr/lib/x86_64-linux-gnu/speech-dispatcher-modules; do
    [ -x "$dir/sd_espeak-ng" ] && MODULE="$dir/sd_espeak-ng"
done
[ -n "$MODULE" ] || { echo "speech_game.sh: no sd_espeak-ng (speech-dispatcher-espeak-ng)" >&2; exit 1; }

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
    echo "speech_game.sh: $*" >&2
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

SKEL_FRAME_LOG=1 "$GAME" --window --scale 2 --speech --new --time "${GAME_TIME:-12:00:00}" \
    >"$WORK/game.out" 2>"$WORK/game.err" &
GAME_PID=$!
PIDS+=("$GAME_PID")
WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name '^Skelvandrium' | head -n 1)
[ -n "$WINDOW" ] || die "no game window: $(cat "$WORK/game.err")"
timeout 10 xdotool windowfocus --sync "$WINDOW" || die "the window never took the keyboard"

echo "game: $GAME ($("$GAME" --version 2>/dev/null))"
python3 - "$WORK/log/speech-dispatcher.log" "$WORK/game.err" "$WINDOW" "$ROUNDS" "$WORK/keys" <<'PY'
import datetime
import re
import statistics
import subprocess
import sys
import time

log_path, frame_path, window, rounds_wanted, keys_path = sys.argv[1:6]
rounds_wanted = int(rounds_wanted)
stamp = re.compile(r"^\[\w+ (\w+ +\d+ [\d:]+ \d+) : (\d+)\]")
queued_re = re.compile(r"Queueing message \|(.*)\| with priority")
spoken_re = re.compile(r"Command sent to output module: \|<speak>(.*)</speak>\|")
event_re = re.compile(r"Event from output module while speaking: \|70([123]) ")


def seconds(match):
    when = datetime.datetime.strptime(match.group(1), "%b %d %H:%M:%S %Y")
    return when.replace(tzinfo=datetime.timezone.utc).timestamp() + int(match.group(2)) / 1e6


def parts_of(text):
    """A said line's parts, a sentence each: dicts of text and offset."""
    parts = []
    start = 0
    for m in re.finditer(r"(?<=[.!?]) (?=[A-Z(\[])", text):
        parts.append({"text": text[start:m.start()], "offset": start})
        start = m.end()
    parts.append({"text": text[start:], "offset": start})
    return parts


def time_parts(line):
    """Each part's begin, as far into the line's time as into its letters."""
    span = line["ended"] - line["begun"]
    for part in line["parts"]:
        part["begun"] = line["begun"] + span * part["offset"] / max(1, len(line["text"]))
        part["ended"] = line["ended"]
        part["line"] = line


class Log:
    """Speech-dispatcher's log as it grows: each line queued, begun, ended."""

    def __init__(self, path):
        self.file = open(path, errors="replace")
        self.partial = ""
        self.lines = []  # dicts: text, queued, begun, ended, stopped, parts
        self.speaking = None
        self.heard = []  # lines spoken to their end, in order

    def read(self):
        chunk = self.file.read()
        if not chunk:
            return
        chunk = self.partial + chunk
        rows = chunk.split("\n")
        self.partial = rows.pop()
        for row in rows:
            at = stamp.match(row)
            if not at:
                continue
            t = seconds(at)
            if m := queued_re.search(row):
                self.lines.append({"text": m.group(1), "queued": t, "begun": None,
                                   "ended": None, "stopped": False,
                                   "parts": parts_of(m.group(1))})
            elif m := spoken_re.search(row):
                text = re.sub(r'<mark name="[^"]*"/>', "", m.group(1))
                text = text.replace("&apos;", "'").replace("&amp;", "&").replace("&quot;", '"')
                self.speaking = None
                for item in self.lines:
                    if item["begun"] is None and not item["stopped"] and item["text"] == text:
                        self.speaking = item
                        break
            elif m := event_re.search(row):
                if self.speaking is None:
                    continue
                if m.group(1) == "1":
                    self.speaking["begun"] = t
                elif m.group(1) == "2":
                    self.speaking["ended"] = t
                    time_parts(self.speaking)
                    self.heard.append(self.speaking)
                    self.speaking = None
                else:
                    self.speaking["stopped"] = True
                    self.speaking = None


log = Log(log_path)
keys = []  # (time, key)


def press(key):
    keys.append((time.time(), key))
    subprocess.run(["xdotool", "key", key], check=False)


heard_upto = 0


def next_heard(timeout=60):
    """The next line heard in full, in order."""
    global heard_upto
    deadline = time.time() + timeout
    while time.time() < deadline:
        log.read()
        if heard_upto < len(log.heard):
            heard_upto += 1
            return log.heard[heard_upto - 1]
        time.sleep(0.02)
    return None


def suit_of(card):
    return card.split(" of ")[1]


def value_of(card):
    return int(card.split(" of ")[0])


CARD = r"(\d+ of \w+)"
patterns = {
    "cursor_old": re.compile(rf"^(?:Cursor on card|Card) (\d+) of (\d+): {CARD}\.?$"),
    "cursor_new": re.compile(rf"^(?:Cursor on |Your play: )?{CARD}, card (\d+) of (\d+)\.?$"),
    "top": re.compile(rf"^Top card {CARD}\.$"),
    "suit": re.compile(r"^Suit to match: (\w+)\.$"),
    "hand": re.compile(r"^Your hand: (.*\d+ of \w+)\.$"),
    "draw": re.compile(rf"^You draw {CARD}\."),
    "lay": re.compile(rf"^You lay {CARD}\."),
    "choose": re.compile(r"^You choose (\w+)\.$"),
    "computer_lays": re.compile(rf"^The computer (?:draws \d+ and )?lays {CARD}(?: and names (\w+))?"),
    "computer_names": re.compile(r"^The computer names (\w+)\.$"),
}
state = {"top": None, "suit": None, "hand": [], "cursor": 1}
turn_prompts = []  # (a turn's "Your play" line, the number of the key it led to)
prompt_item = None
acted = []  # (cue line, key) the line each key was chosen on
rounds = 0
started = time.time()
ended_reason = "the game ended"


def cursor_of(text):
    if m := patterns["cursor_old"].match(text):
        return int(m.group(1)), m.group(3)
    if m := patterns["cursor_new"].match(text):
        return int(m.group(2)), m.group(1)
    return None


def learn(text):
    if m := patterns["top"].match(text):
        # The suit to match is said after the top card only when it is not
        # the card's own.
        state["top"] = m.group(1)
        state["suit"] = suit_of(m.group(1))
    elif m := patterns["suit"].match(text):
        state["suit"] = m.group(1)
    elif m := patterns["hand"].match(text):
        state["hand"] = [c.strip() for c in m.group(1).split(",")]
    elif m := patterns["draw"].match(text):
        state["hand"].append(m.group(1))
    elif m := patterns["lay"].match(text):
        if m.group(1) in state["hand"]:
            state["hand"].remove(m.group(1))
        state["top"], state["suit"] = m.group(1), suit_of(m.group(1))
    elif m := patterns["choose"].match(text):
        state["suit"] = m.group(1)
    elif m := patterns["computer_lays"].match(text):
        state["top"] = m.group(1)
        state["suit"] = m.group(2) or suit_of(m.group(1))
    elif m := patterns["computer_names"].match(text):
        state["suit"] = m.group(1)
    if (c := cursor_of(text)) is not None:
        state["cursor"] = c[0]


def choice():
    top, suit = state["top"], state["suit"]
    eight = None
    for i, card in enumerate(state["hand"], 1):
        if value_of(card) == 8:
            eight = eight or i
        elif value_of(card) == value_of(top) or suit_of(card) == suit:
            return i
    return eight


def act(cue):
    """Chooses the key for a turn, once its prompt has been heard."""
    target = choice()
    if target is None:
        acted.append((cue, "d"))
        press("d")
        return
    key = "Right" if target > state["cursor"] else "Left"
    if target == state["cursor"]:
        acted.append((cue, "Return"))
        press("Return")
        return
    acted.append((cue, key))
    press(key)


in_turn = False
heard_parts = []


def next_part():
    """The next part of the lines heard in full, in order."""
    while not heard_parts:
        line = next_heard(90)
        if line is None:
            return None
        heard_parts.extend(line["parts"])
    return heard_parts.pop(0)


while True:
    item = next_part()
    if item is None:
        ended_reason = "nothing was heard for 90 s"
        break
    text = item["text"]
    learn(text)
    if text == "Your Choice?":
        if rounds_wanted and rounds >= rounds_wanted or rounds > 0:
            ended_reason = f"the menu came back after {rounds} rounds"
            break
        acted.append((item, "2"))
        press("2")
    elif text.startswith("Your play"):
        in_turn = True
        prompt_item = item
        if cursor_of(text) is not None and state["top"]:
            turn_prompts.append((item, len(keys)))
            prompt_item = None
            act(item)
    elif cursor_of(text) is not None and in_turn and state["top"]:
        if prompt_item is not None:
            turn_prompts.append((prompt_item, len(keys)))
            prompt_item = None
        act(item)
    elif patterns["draw"].match(text) and state["top"]:
        in_turn = True
        act(item)
    elif text.startswith("Choose a suit"):
        acted.append((item, "Return"))
        press("Return")
    elif patterns["lay"].match(text) or text.startswith("You pass"):
        in_turn = False
    elif "Hit any key to continue" in text or "HIT ANY KEY TO CONTINUE" in text:
        in_turn = False
        acted.append((item, "Return"))
        press("Return")
    elif text == "(Q TO QUIT)":
        rounds += 1
        if rounds_wanted and rounds >= rounds_wanted:
            ended_reason = f"{rounds} rounds played"
            break
        acted.append((item, "Return"))
        press("Return")
    elif "matches neither" in text:
        ended_reason = "a card was refused: the player misheard"
        break
finished = time.time()
time.sleep(3)
log.read()

# The game's waits, from its frame log: the first wait after each key.
waits = []
for row in open(frame_path, errors="replace"):
    parts = row.split()
    if len(parts) >= 3 and parts[0] == "frame-log" and parts[1] in ("wait", "key"):
        waits.append((parts[1], float(parts[2])))
def wait_before(pressed_at):
    """When the game began the wait that the key pressed then ended."""
    before = [t for kind, t in waits if kind == "key" and t < pressed_at - 0.001]
    last_key = before[-1] if before else started - 1
    return next((t for kind, t in waits if kind == "wait" and t > last_key), None)


delays = []
for (pressed_at, key), (cue, _) in zip(keys, acted):
    wait_start = wait_before(pressed_at)
    if wait_start is None or cue["begun"] is None:
        continue
    delays.append(max(0.0, cue["begun"] - wait_start))
prompt_delays = []
prompt_line_delays = []
for prompt, k in turn_prompts:
    wait_start = wait_before(keys[k][0]) if k < len(keys) else None
    if wait_start is not None and prompt["begun"] is not None:
        prompt_delays.append(max(0.0, prompt["begun"] - wait_start))
        prompt_line_delays.append(max(0.0, prompt["line"]["begun"] - wait_start))


def kind_of(text):
    if patterns["cursor_new"].match(text) and not text.startswith("Your play"):
        return "cursor line"
    for start, kind in (("Your play", "your prompt"), ("The computer holds", "the computer holds"),
                        ("The computer draws", "the computer draws and lays / passes"),
                        ("The computer", "the computer lays"), ("You draw", "you draw"),
                        ("You hold", "you draw"), ("You lay", "you lay"),
                        ("Choose a suit", "suit choice"), ("Suit to match", "table: suit to match"),
                        ("Top card", "table: top card"), ("Your hand:", "table: hand / points"),
                        ("Cards:", "tally: cards"), ("Mixing", "round start"),
                        ("Sound:", "tone caption"), ("Your total", "tally: totals"),
                        ("Computer total", "tally: totals")):
        if text.startswith(start):
            return kind
    return "other (tally, result, prompts)"


# What was being said between each wait's start and the begin of the part
# the key was chosen on, per kind of part; the rest is silence between lines.
said_in_waits = {}
gaps = 0.0
spoken = [l for l in log.lines if l["begun"] is not None and l["ended"] is not None]
for (pressed_at, key), (cue, _) in zip(keys, acted):
    wait_start = wait_before(pressed_at)
    if wait_start is None or cue["begun"] is None or cue["begun"] <= wait_start:
        continue
    covered = 0.0
    for line in spoken:
        for part in line["parts"]:
            begin, end = max(part["begun"], wait_start), min(part["ended"], cue["begun"])
            nxt = line["parts"].index(part) + 1
            if nxt < len(line["parts"]):
                end = min(end, line["parts"][nxt]["begun"])
            if end > begin:
                kind = kind_of(part["text"])
                said_in_waits[kind] = said_in_waits.get(kind, 0.0) + end - begin
                covered += end - begin
    gaps += cue["begun"] - wait_start - covered

computer = [p for l in log.lines if l["ended"] is not None for p in l["parts"]
            if p["text"].startswith("The computer ") and
            not p["text"].startswith("The computer holds")]
computer_delays = [p["begun"] - p["line"]["queued"] for p in computer]
cursorish = re.compile(r"^(Card \d+ of \d+: |\d+ of \w+, card \d+ of \d+$|Suit to match: \w+$)")
lost = [l for l in log.lines if l["ended"] is None and not cursorish.match(l["text"])
        and l["queued"] < finished]


def figures(values):
    if not values:
        return "none"
    return f"median {statistics.median(values):.2f} s, worst {max(values):.2f} s ({len(values)})"


total = finished - started
print(f"played until: {ended_reason}; {rounds} rounds, {len(keys)} keys, {total / 60:.1f} min")
print(f"waiting for stale speech: {sum(delays):.1f} s of {total:.1f} s "
      f"({100 * sum(delays) / total:.1f} %)")
print(f"from a turn's wait to hearing its prompt (\"Your play\"): {figures(prompt_delays)}")
print(f"  ... to the start of the line that holds it: {figures(prompt_line_delays)}")
print(f"from any wait to hearing the line acted on: {figures(delays)}")
print(f"from a computer's move to hearing it: {figures(computer_delays)}")
print(f"lines of the play lost unheard: {len(lost)} of {len(log.lines)} queued")
for l in lost[:10]:
    print(f"    lost: {l['text']}")
print("said in the waits before the line acted on, per kind:")
for kind, secs in sorted(said_in_waits.items(), key=lambda kv: -kv[1]):
    print(f"  {secs:7.1f} s  {kind}")
print(f"  {gaps:7.1f} s  silence between lines")
PY
echo "game's standard error (frame log left out):"
grep -v '^frame-log ' "$WORK/game.err"
