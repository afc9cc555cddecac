#!/usr/bin/env bash
# With no display the game cannot open its window: one line saying so and
# exit 1.
#
#   no_display_test.sh GAME

GAME=$1
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$GAME" --time 12:00:00 2>&1)
status=$?
lines=$(printf '%s\n' "$out" | wc -l)
if [ "$status" != "1" ] || [ "$lines" != "1" ] ||
    [[ "$out" != "skelvandrium: cannot open a window: "* ]]; then
    echo "FAIL: exit $status, output:" >&2
    printf '%s\n' "$out" >&2
    exit 1
fi
echo "PASS: $out"
