#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays the real game in a private Xvfb and keeps two pictures of its window:
# docs/approach.png (the plane climbing the runway) and docs/pairs.png (a
# frame of the help replay on the tree). The playing and looking is the window
# tests' harness (tests/desktop/window_tool.cpp).
# Usage: scripts/screenshots.sh [BUILD-DIR] [OUT-DIR]   (defaults: build, docs)
# About 35 seconds: the pairs scene is reached by flying off the track until the
# fifteenth error ends the flight.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
out=$(realpath "${2:-$root/docs}")
for f in "$build/weihnachtsflug" "$build/tests/desktop/window_tool"; do
    [ -x "$f" ] || { echo "$0: $f is missing (make build)" >&2; exit 2; }
done
"$root/scripts/with-xvfb.sh" "$build/tests/desktop/window_tool" shots "$build/weihnachtsflug" "$out"
# The harness writes its pictures uncompressed; the README's are compressed.
for shot in approach pairs; do
    convert "$out/$shot.png" -strip "$out/$shot.png"
done
