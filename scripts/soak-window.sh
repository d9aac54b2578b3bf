#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A long run of the real game under a private Xvfb: random keys about ten a
# second (mostly arrows, which keep the drift timers running, and symbol keys,
# with now and then F3, and rarely F2 and F9), the landing box and any error
# box closed as they come. Prints the game's resident memory (VmRSS) every
# minute, then the first and the last figure, and ends the game as its close
# button does. The playing is the window tests' harness
# (tests/desktop/window_tool.cpp).
# Usage: scripts/soak-window.sh [BUILD-DIR] [MINUTES]   (defaults: build, 10)
# WF_SOAK_SEED seeds the key choice (default 1).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
minutes=${2:-10}
for f in "$build/weihnachtsflug" "$build/tests/desktop/window_tool"; do
    [ -x "$f" ] || { echo "$0: $f is missing (make build)" >&2; exit 2; }
done
exec "$root/scripts/with-xvfb.sh" "$build/tests/desktop/window_tool" soak \
    "$build/weihnachtsflug" "$minutes"
