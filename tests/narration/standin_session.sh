# shellcheck shell=bash
# Sourced after ../e2e/x_session.sh by the window tests that speak to a
# stand-in speech service (speech_standin.py): the service's process,
# stopped before the session's own cleanup, the leak suppressions of SDL and
# libspeechd, and the address the game's speech client connects to.

STANDIN_PID=""
stop_standin() {
    [ -n "$STANDIN_PID" ] && kill "$STANDIN_PID" 2>/dev/null && wait "$STANDIN_PID" 2>/dev/null
    STANDIN_PID=""
}
trap 'stop_standin; cleanup' EXIT

cat "$(dirname "${BASH_SOURCE[0]}")/../e2e/sdl_lsan.supp" \
    "$(dirname "${BASH_SOURCE[0]}")/speechd_lsan.supp" >"$WORK/lsan.supp"
export LSAN_OPTIONS="suppressions=$WORK/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0"
export SPEECHD_ADDRESS="unix_socket:$WORK/speech.sock"
export SPEECHD_CMD=/bin/false
