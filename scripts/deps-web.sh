#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds SDL2, FreeType, HarfBuzz and SDL2_ttf for the web (Debian's Emscripten) as
# static libraries from Debian's source packages, once, into
#   ${WF_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/weihnachtsflug}/web-<versions>-r<revision>
# and prints that prefix. A later run with the prefix present only prints it.
# Use it with cmake/emscripten.cmake (see there). Packages: scripts/install-deps.sh web.
# About ten minutes on a busy two-core machine, most of it the configure step of
# SDL2 (each of its checks runs emcc).
set -euo pipefail
# shellcheck source=scripts/deps-common.sh
source "$(dirname "$0")/deps-common.sh"

# Raise when a build option changes: a new prefix is built next time.
revision=2
prefix=$(wf_prefix web "$revision")
wf_done "$prefix" && exit 0
wf_lock "$prefix" && exit 0

# Emscripten on Debian's own Python, not on whichever python3 comes first on
# the PATH: a version manager's shim costs a second on each of emcc's calls,
# and the configure step of SDL2 makes thousands.
[ -x /usr/bin/python3 ] && export EMSDK_PYTHON=/usr/bin/python3
command -v emcc >/dev/null ||
    { echo "$0: Emscripten is missing (scripts/install-deps.sh web)" >&2; exit 2; }

wf_fetch_sources
wf_begin web "$prefix"

# Emscripten's ports (-sUSE_SDL=2 and the like) would download at build time:
# everything here comes from the source packages.
cmake_cmd=(cmake -DCMAKE_TOOLCHAIN_FILE="$wf_repo/cmake/emscripten.cmake" -DWF_DEPS_PREFIX="$wf_stage"
           -DBUILD_SHARED_LIBS=OFF)

# SDL2 with Emscripten's drivers (the game needs surfaces and RWops there, but
# the video, audio and event parts build too); no threads, no test library.
wf_cmake_build sdl2 "$wf_src_sdl2" "${cmake_cmd[@]}" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_CCACHE=OFF -DSDL_PTHREADS=OFF

# The page carries these libraries to every player: FreeType with only the
# modules that open and draw TrueType fonts, HarfBuzz in its lean
# configuration (no AAT, CFF, colour, drawing or variations). The game's text
# still comes out with the desktop's pixels (tests/web checks it).
wf_build_font_libraries "${cmake_cmd[@]}" \
    "-DCMAKE_C_FLAGS=-include $wf_repo/cmake/web-freetype-modules.h -I$wf_repo/cmake" \
    "-DCMAKE_CXX_FLAGS=-DHB_LEAN -DHB_MINI"

wf_finish "$prefix"
