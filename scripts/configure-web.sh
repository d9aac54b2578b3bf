#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures the web build (the `web` preset, build-web/) with Debian's
# Emscripten, on Debian's own Python (the preset says which). The page is the
# game's own code alone: it needs no library.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset web >/dev/null
