#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Figures of the web page in headless Chromium (tests/web/bench.mjs): what a
# player downloads, the time to the introduction box, the CPU while idle and
# the timers' tick intervals over a minute of flight (about 2 minutes).
# Usage: scripts/bench-web.sh [FLIGHT-SECONDS]   (default 60)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/configure-web.sh
cmake --build --preset web
cmake --build --preset web-bench

scripts/puppeteer.sh
node tests/web/bench.mjs build-web "${1:-60}"
