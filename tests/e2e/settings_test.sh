#!/usr/bin/env bash
# The settings panel (F9) in a real window: each change is kept in the
# settings file and comes back at the next start (full screen or window
# too), while --window stays this run's; the panel stands over the picture but never in a screenshot, the
# screen text or the trace, and nothing of it reaches the game; a key given
# to a game key types it, and the game key's own key no longer does.
#
#   settings_test.sh GAME

GAME=$1
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"
require python3
export SKEL_FRAME_LOG=1
# No speech service: a run with speech on says so once and plays on.
export SPEECHD_ADDRESS="unix_socket:$WORK/no-speech-here"
SETTINGS=$XDG_CONFIG_HOME/skelvandrium/settings.ini

# The panel logs the row it stands on as it changes.
panel_rows() { sed -n 's/^frame-log panel [0-9.]* |\(.*\)|$/\1/p' "$WORK/game.err"; }
row_count_is() { [ "$(panel_rows | wc -l)" -ge "$1" ]; }
# act ROW XDOTOOL-ARGS...: does it and waits for the panel to stand on the row.
act() {
    local row=$1 before
    shift
    before=$(panel_rows | wc -l)
    xdotool "$@"
    poll 0.05 row_count_is $((before + 1)) || fail "no panel row after $*"
    [ "$(panel_rows | tail -n 1)" = "$row" ] || fail "after $* the panel says '$(panel_rows | tail -n 1)', not '$row'"
}
# press KEY ROW
press() { act "$2" key "$1"; }
panel_closed() { grep -q '^frame-log panel-closed' "$WORK/game.err"; }
start_x
headless_run dealt "2"

echo "-- the panel changes settings and keeps them"
# In a turn, where the arrows, Enter and Space would play.
start_game --window --scale 2 --new --screenshot-dir "$WORK/shots"
xdotool key 2
wait_for_picture "$WORK/dealt.png"
press F9 "Volume: 10 of 10"
press Left "Volume: 9 of 10"
# Kept at once, without this run's --window.
grep -qx "full_screen = yes" "$SETTINGS" || fail "--window was written back: $(cat "$SETTINGS")"
press Down "Mute: off"
press Return "Mute: on"
press Down "Picture: window"
# Full screen and back: the window kept, now as the player's own choice.
press Return "Picture: full screen"
press Return "Picture: window"
press Down "Scaling: sharp"
press Right "Scaling: nearest"
press Down "Captions: on"
press space "Captions: off"
press Down "Caption size: 1 of 3"
press Right "Caption size: 2 of 3"
press Down "Speech: off"
press Return "Speech: on"
# Turned on at once, with no service to reach: said in one line, and the
# panel and the game go on.
poll 0.05 grep -q "^skelvandrium: no speech, playing on without it: " "$WORK/game.err" ||
    fail "speech turned on with no service said nothing: $(cat "$WORK/game.err")"
press Down "Speech rate: as the service has it"
press Right "Speech rate: 10"
press Down "Speech volume: as the service has it"
press Left "Speech volume: 90"
press Down "Key Left: Left"
press Down "Key Right: Right"
press Down "Key Enter: Enter"
press Down "Key Space: Space"
press Down "Key D: D"
press Return "Key D: press the new key"
press k "Key D: K"
# The panel stands over the picture; F12 saves the game's picture alone.
capture_picture "$WORK/with-panel.png"
[ "$(pixel_difference "$WORK/dealt.png" "$WORK/with-panel.png")" != "0" ] ||
    fail "the panel is not shown"
xdotool key F12
poll 0.05 compgen -G "$WORK/shots/*.png" >/dev/null || fail "no screenshot saved"
[ "$(pixel_difference "$WORK/dealt.png" "$(compgen -G "$WORK/shots/*.png")")" = "0" ] ||
    fail "the panel is in the screenshot"
xdotool key Escape
poll 0.05 panel_closed || fail "Escape did not close the panel"
# Nothing reached the game: the turn stands as dealt.
wait_for_picture "$WORK/dealt.png"
# Once the pointer has moved, the window's top right corner holds the
# panel's cap where it is clear of the picture (24 pixels from column 772 at
# 800x500): a click opens the panel, and another closes it.
xdotool windowsize "$GAME_WINDOW" 800 500
poll 0.05 test "$(window_size)" = "800x500" || fail "the window did not take the size 800x500"
wait_for_picture "$WORK/dealt.png" 666x500+67+0
closed_count() { [ "$(grep -c '^frame-log panel-closed' "$WORK/game.err")" -ge "$1" ]; }
xdotool mousemove --window "$GAME_WINDOW" 700 300 mousemove --window "$GAME_WINDOW" 784 16
act "Volume: 9 of 10" click 1
xdotool click 1
poll 0.05 closed_count 2 || fail "a click on the cap did not close the panel"
kill -INT "$GAME_PID"
expect_exit_zero "SIGINT"
for line in "volume = 9" "mute = yes" "full_screen = no" "scaling = nearest" "show = no" \
    "size = 2" "speak = yes" "rate = 10" "volume = 90" "D = K"; do
    grep -qx "$line" "$SETTINGS" || fail "the settings file lacks '$line': $(cat "$SETTINGS")"
done

echo "-- the next start has them, and the key given types D"
# No --window: the window is the kept setting's.
start_game --scale 2 --new --screenshot "$WORK/window.png" \
    --screen-text "$WORK/window.txt"
press F9 "Volume: 9 of 10"
want=("Mute: on" "Picture: window" "Scaling: nearest" "Captions: off" "Caption size: 2 of 3"
    "Speech: on" "Speech rate: 10" "Speech volume: 90")
for row in "${want[@]}"; do press Down "$row"; done
for row in "Key Left: Left" "Key Right: Right" "Key Enter: Enter" "Key Space: Space" "Key D: K"; do
    press Down "$row"
done
xdotool key F9
poll 0.05 panel_closed || fail "F9 did not close the panel"
# d is no longer D's: only k, in either case, draws.
xdotool key 2 k d k shift+k
headless_run drawn-thrice "2 d d D"
wait_for_picture "$WORK/drawn-thrice.png"
kill -INT "$GAME_PID"
expect_exit_zero "SIGINT"
"$GAME" --headless --time "$RUN_TIME" --keys "2 d d D" --screen-text "$WORK/headless.txt" \
    >/dev/null || fail "headless run failed"
[ "$(pixel_difference "$WORK/drawn-thrice.png" "$WORK/window.png")" = "0" ] ||
    fail "the window run's --screenshot differs from the headless run's"
cmp -s "$WORK/headless.txt" "$WORK/window.txt" || fail "the window run's --screen-text differs"

echo "-- nothing of the panel is in the trace"
# A script whose computer turns take the window some seconds: the panel
# opens in one of them and holds the game there; when it closes the script
# goes on. The trace is then the headless run's but for the clock.
SCRIPT="2 $(printf 'Enter d Right %.0s' {1..10})"
records() { wc -l <"$WORK/window.jsonl"; }
records_at_least() { [ "$(records)" -ge "$1" ]; }
script_done() { grep -q '"key":null' "$WORK/window.jsonl"; }
start_game --window --scale 2 --keys "$SCRIPT" --trace "$WORK/window.jsonl"
poll 0.05 records_at_least 3 || fail "the script's Enter was not taken"
press F9 "Volume: 9 of 10"
open_at=$(records)
press Down "Mute: on"
press Return "Mute: off"
press Return "Mute: on"
press Up "Volume: 9 of 10"
press Right "Volume: 10 of 10"
press Left "Volume: 9 of 10"
[ "$(records)" = "$open_at" ] || fail "the game went on while the panel was open"
xdotool key Escape
poll 0.05 closed_count 1 || fail "Escape did not close the panel"
poll 0.05 script_done || fail "the script did not go on after the panel"
script_done_at_open() { ! grep -q '"key":null' <(head -n "$open_at" "$WORK/window.jsonl"); }
script_done_at_open || fail "the script had ended before the panel opened"
kill -INT "$GAME_PID"
expect_exit_zero "SIGINT"
"$GAME" --headless --time "$RUN_TIME" --keys "$SCRIPT" --trace "$WORK/headless.jsonl" >/dev/null ||
    fail "headless run failed"
python3 - "$WORK/window.jsonl" "$WORK/headless.jsonl" <<'END' || fail "the panel is in the trace"
import json
import sys


def records(path):
    kept = []
    for line in open(path, encoding="utf-8"):
        record = json.loads(line)
        del record["clock"]
        kept.append(record)
    return kept


window, headless = records(sys.argv[1]), records(sys.argv[2])
if window != headless:
    differ = [w["n"] for w, h in zip(window, headless) if w != h]
    sys.exit(f"{len(window)} records, the headless run's {len(headless)}; differing: {differ}")
END

echo "-- a bad settings file: its line and why, the other settings kept, the game plays"
# said LINE: the run's standard error has the line, the file's name before it.
said_about_file() {
    grep -qxF "skelvandrium: settings file $SETTINGS: $1" "$WORK/game.err" ||
        fail "no line '$1' about the file: $(cat "$WORK/game.err")"
}
# plays_with ROW...: the panel opens on the first row and goes down through
# the others; closed, the menu's 2 deals as in any run.
plays_with() {
    start_game --window --scale 2 --new
    press F9 "$1"
    shift
    local row
    for row in "$@"; do press Down "$row"; done
    xdotool key Escape
    poll 0.05 closed_count 1 || fail "Escape did not close the panel"
    xdotool key 2
    wait_for_picture "$WORK/dealt.png"
}
printf '[sound]\nvolume = 4\ncolour = red\nmute = yes\n[captions]\nsize = 9\nshow = no\n' >"$SETTINGS"
plays_with "Volume: 4 of 10" "Mute: on" "Picture: window" "Scaling: sharp" "Captions: off" \
    "Caption size: 1 of 3"
said_about_file "line 3: unknown setting 'colour' in [sound]"
said_about_file "line 6: bad value '9' for size in [captions] (a whole number 1 to 3)"
kill -INT "$GAME_PID"
expect_exit_zero "SIGINT"

# A folder where the file goes: the defaults, and a change that cannot be
# kept is said once; the folder is left as it was.
rm "$SETTINGS"
mkdir "$SETTINGS"
touch "$SETTINGS/left-alone"
start_game --window --scale 2 --new
press F9 "Volume: 10 of 10"
press Left "Volume: 9 of 10"
poll 0.05 grep -q "^skelvandrium: settings not kept: $SETTINGS: " "$WORK/game.err" ||
    fail "a change that cannot be kept was not said: $(cat "$WORK/game.err")"
xdotool key Escape
poll 0.05 closed_count 1 || fail "Escape did not close the panel"
xdotool key 2
wait_for_picture "$WORK/dealt.png"
said_about_file "cannot read it: a folder, not a file"
kill -INT "$GAME_PID"
expect_exit_zero "SIGINT"
[ -f "$SETTINGS/left-alone" ] || fail "the folder in the settings file's place was touched"
rm -r "$SETTINGS"

# A file that cannot be read: one its owner may not read, or for root, who
# reads anything, a link that leads only to itself.
if [ "$(id -u)" = 0 ]; then
    ln -s settings.ini "$SETTINGS"
    reason="Too many levels of symbolic links"
else
    printf '[sound]\nvolume = 3\n' >"$SETTINGS"
    chmod 000 "$SETTINGS"
    reason="Permission denied"
fi
plays_with "Volume: 10 of 10" "Mute: off"
said_about_file "cannot read it: $reason"
kill -INT "$GAME_PID"
expect_exit_zero "SIGINT"
echo "PASS"
