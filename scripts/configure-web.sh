#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures the web build (the `web` preset, build-web/) with Debian's
# Emscripten. The page is the game's own code alone: it needs no library.
set -euo pipefail
cd "$(dirname "$0")/.."
# Emscripten on Debian's own Python, not on whichever python3 comes first on
# the PATH: a version manager's shim costs a second on each of emcc's calls.
[ -x /usr/bin/python3 ] && export EMSDK_PYTHON=/usr/bin/python3
cmake --preset web >/dev/null
