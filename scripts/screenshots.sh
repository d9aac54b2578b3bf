#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays the real game in a private Xvfb with xdotool and keeps two pictures of
# its window: docs/approach.png (the plane climbing the runway) and
# docs/pairs.png (a frame of the help replay on the tree).
# Usage: scripts/screenshots.sh [GAME] [OUT-DIR]   (defaults: build/weihnachtsflug, docs)
# About 35 seconds: the pairs scene is reached by flying off the track until the
# fifteenth error ends the flight.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
game=$(realpath "${1:-$root/build/weihnachtsflug}")
out=$(realpath "${2:-$root/docs}")
[ -x "$game" ] || { echo "$0: no game at $game (make build)" >&2; exit 2; }

fail() {
    echo "$0: $*" >&2
    exit 1
}
source "$root/scripts/xwindow.sh"
inside_xvfb "$0" "$game" "$out"
make_scratch

mkdir -p "$out"
start_playing "$game"

# The approach: the climb up the runway, the plane 110 pixels up (some four
# seconds in).
plane=9F9F9F
xdotool key space
wait_until -m "the plane on the runway" shot_shows "$w" has_colour $plane 200x541+0+0
foot=$(find_colour $plane 200x541+0+0)
climbed() {
    local box
    box=$(find_colour $plane 200x541+0+0)
    [ -n "$box" ] && [ $((${foot##*+} - ${box##*+})) -ge 110 ]
}
wait_until -m "the plane 110 pixels up the runway" shot_shows "$w" climbed
cp "$work/client.png" "$out/approach.png"
echo "wrote $out/approach.png"

# Steering left leaves the track: every tick is an error with its pause until
# the fifteenth ends the flight and the landing box opens.
xdotool key Left
wait_for_window Anflug 60 >/dev/null
xdotool key Return
wait_for_window_gone Anflug
wait_until -m "the tree" shot_shows "$w" has_colour 008000 425x465+8+40

# The help replay shows pair after pair on the tree, 1.5 s each, the first
# symbol of each in Label2; the picture is taken when the third pair shows.
xdotool key F2
pairs=0 label=
third_pair() {
    local now
    has_colour FFFFFF 64x20+456+20 || return 1
    now=$(convert "$work/client.png" -crop 64x20+456+20 +repage rgb:- | md5sum)
    if [ "$now" != "$label" ]; then
        pairs=$((pairs + 1)) label=$now
    fi
    [ "$pairs" -ge 3 ]
}
wait_until -t 20 -m "the third pair of the help replay" shot_shows "$w" third_pair
cp "$work/client.png" "$out/pairs.png"
echo "wrote $out/pairs.png"
