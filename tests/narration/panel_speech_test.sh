#!/usr/bin/env bash
# The settings panel with --speech, against the stand-in service that logs
# what it is sent: the rate and volume kept in the settings file are sent
# before the first line; the panel says its title and each row it comes to;
# a new rate is sent before the next line; closing it is said. Speech turned
# on in the panel of a run without it speaks at once, the game playing on
# meanwhile; turned off, what is being said stops and nothing more is sent;
# turned on again after the service was lost, a new client reaches it.
#
#   panel_speech_test.sh GAME

GAME=$1
# shellcheck source=../e2e/x_session.sh
source "$(dirname "$0")/../e2e/x_session.sh"
require Xvfb xdotool python3

# shellcheck source=standin_session.sh
source "$(dirname "$0")/standin_session.sh"

LOG="$WORK/commands.log"
python3 "$(dirname "$0")/speech_standin.py" "$WORK/speech.sock" log "$LOG" &
STANDIN_PID=$!
poll 0.05 test -S "$WORK/speech.sock" || fail "the stand-in service did not start"

mkdir -p "$XDG_CONFIG_HOME/skelvandrium"
printf '[speech]\nrate = -30\nvolume = 50\n' >"$XDG_CONFIG_HOME/skelvandrium/settings.ini"

# logged PATTERN: the log holds a line matching it (extended, any case).
logged() { grep -qiE "$1" "$LOG" 2>/dev/null; }
logged_in() { grep -qiE "$2" "$1" 2>/dev/null; }
# said TEXT: the last line spoken is TEXT.
last_said() { sed -n 's/^[0-9]* SPEAK //p' "$LOG" 2>/dev/null | tail -n 1; }
said() { [ "$(last_said)" = "$1" ]; }
expect_said() {
    poll 0.05 said "$1" || fail "after $2 the last line said is '$(last_said)', not '$1'"
}

start_x
start_game --window --scale 2 --speech --new
poll 0.05 logged ' SPEAK ' || fail "nothing was said: $(cat "$LOG")"
for connection in 1 2; do
    for set in "RATE -30" "VOLUME 50"; do
        logged "^$connection SET SELF $set\$" ||
            fail "connection $connection was not sent $set: $(cat "$LOG")"
    done
done
xdotool key F9
expect_said "Settings (F9 or Esc closes). Volume: 10 of 10" F9
xdotool key Down
expect_said "Mute: off" Down
for _ in 1 2 3 4 5; do xdotool key Down; done
xdotool key Down
expect_said "Speech rate: -30" "the Downs to the speech rate"
xdotool key Right
expect_said "Speech rate: -20" Right
logged 'SET SELF RATE -20$' || fail "the new rate was not sent: $(cat "$LOG")"
# The new rate goes before the line that says it.
[ "$(grep -niE 'SET SELF RATE -20$| SPEAK Speech rate: -20$' "$LOG" | head -n 1 | grep -c RATE)" = 1 ] ||
    fail "the rate was sent after the line: $(cat "$LOG")"
xdotool key Escape
expect_said "Settings closed" Escape
kill -TERM "$GAME_PID"
expect_exit_zero "SIGTERM"
grep -qx 'rate = -20' "$XDG_CONFIG_HOME/skelvandrium/settings.ini" ||
    fail "the new rate was not kept: $(cat "$XDG_CONFIG_HOME/skelvandrium/settings.ini")"

echo "-- speech turned on and off in a run without it"
: >"$LOG"
printf '[speech]\nspeak = no\nrate = -30\n' >"$XDG_CONFIG_HOME/skelvandrium/settings.ini"
export SKEL_FRAME_LOG=1
panel_rows() { sed -n 's/^frame-log panel [0-9.]* |\(.*\)|$/\1/p' "$WORK/game.err"; }
panel_is() { [ "$(panel_rows | tail -n 1)" = "$1" ]; }
# press KEY ROW: the panel stands on ROW after KEY.
press() {
    xdotool key "$1"
    poll 0.05 panel_is "$2" || fail "after $1 the panel says '$(panel_rows | tail -n 1)', not '$2'"
}
start_game --window --scale 2 --new
xdotool key F9
for row in "Mute: off" "Picture: window" "Scaling: sharp" "Captions: on" \
    "Caption size: 1 of 3" "Speech: off"; do
    press Down "$row"
done
[ ! -s "$LOG" ] || fail "a run without speech reached the service: $(cat "$LOG")"
press Return "Speech: on"
expect_said "Speech: on" "speech turned on"
# The kept rate reaches the client started now, before its first line.
[ "$(grep -niE 'SET SELF RATE -30$| SPEAK ' "$LOG" | head -n 1 | grep -c RATE)" = 1 ] ||
    fail "the kept rate was not sent first: $(cat "$LOG")"
press Down "Speech rate: -30"
expect_said "Speech rate: -30" Down
press Up "Speech: on"
press Return "Speech: off"
poll 0.05 logged ' CANCEL' || fail "turning speech off stopped nothing: $(cat "$LOG")"
spoken_count() { grep -c ' SPEAK ' "$LOG"; }
before=$(spoken_count)
press Down "Speech rate: -30"
press Escape "Speech rate: -30"
poll 0.05 grep -q '^frame-log panel-closed' "$WORK/game.err" || fail "Escape did not close the panel"
# The game plays on: the menu's 2 deals, as in a run that never had speech.
headless_run dealt "2"
xdotool key 2
wait_for_picture "$WORK/dealt.png"
[ "$(spoken_count)" = "$before" ] || fail "speech turned off still spoke: $(cat "$LOG")"
# On again, the same client speaks again.
xdotool key F9
press Down "Mute: off"
for _ in 1 2 3 4 5; do xdotool key Down; done
poll 0.05 panel_is "Speech: off" || fail "the panel is not on the speech row: $(panel_rows | tail -n 1)"
press Return "Speech: on"
expect_said "Speech: on" "speech turned on again"
kill -TERM "$GAME_PID"
expect_exit_zero "SIGTERM"
grep -qx 'speak = yes' "$XDG_CONFIG_HOME/skelvandrium/settings.ini" ||
    fail "speech turned on was not kept: $(cat "$XDG_CONFIG_HOME/skelvandrium/settings.ini")"
stop_standin

echo "-- speech lost, then turned off and on: a new client reaches the service"
# The socket of a stand-in stopped stays behind: a new one binds afresh.
rm -f "$WORK/speech.sock"
DIED_LOG="$WORK/died.log"
python3 "$(dirname "$0")/speech_standin.py" "$WORK/speech.sock" dies "$DIED_LOG" 1 &
STANDIN_PID=$!
poll 0.05 test -S "$WORK/speech.sock" || fail "the stand-in service did not start"
start_game --window --scale 2 --new
poll 0.05 grep -q '^skelvandrium: no speech, playing on without it: ' "$WORK/game.err" ||
    fail "the service's end was not told: $(cat "$WORK/game.err")"
poll 0.05 logged_in "$DIED_LOG" DIES || fail "the stand-in did not end: $(cat "$DIED_LOG")"
wait "$STANDIN_PID"
STANDIN_PID=""
rm -f "$WORK/speech.sock"
: >"$LOG"
python3 "$(dirname "$0")/speech_standin.py" "$WORK/speech.sock" log "$LOG" &
STANDIN_PID=$!
poll 0.05 test -S "$WORK/speech.sock" || fail "the stand-in service did not start again"
xdotool key F9
press Down "Mute: off"
for _ in 1 2 3 4 5; do xdotool key Down; done
poll 0.05 panel_is "Speech: on" || fail "the panel is not on the speech row: $(panel_rows | tail -n 1)"
press Return "Speech: off"
press Return "Speech: on"
expect_said "Speech: on" "speech turned on after it was lost"
# One client lives, the lost one reaped: no zombie is left behind.
children() { ps -o stat= --ppid "$GAME_PID"; }
if [ "$(children | wc -l)" != 1 ] || children | grep -q Z; then
    fail "the game's children: $(ps -o pid=,stat=,args= --ppid "$GAME_PID")"
fi
kill -TERM "$GAME_PID"
expect_exit_zero "SIGTERM"
echo "PASS"
