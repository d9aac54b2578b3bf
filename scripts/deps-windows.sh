#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds SDL2, FreeType, HarfBuzz and SDL2_ttf for 64-bit Windows (mingw-w64, posix
# threads) as static libraries from Debian's source packages, once, into
#   ${WF_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/weihnachtsflug}/windows-<versions>-r<revision>
# and prints that prefix. A later run with the prefix present only prints it.
# Use it with cmake/mingw-w64.cmake (see there). Packages: scripts/install-deps.sh windows.
# About four minutes with two jobs (SDL2 two, HarfBuzz one).
set -euo pipefail
# shellcheck source=scripts/deps-common.sh
source "$(dirname "$0")/deps-common.sh"

# Raise when a build option changes: a new prefix is built next time.
# (2: the FreeType and HarfBuzz licences are in the prefix too.)
revision=2
prefix=$(wf_prefix windows "$revision")
wf_done "$prefix" && exit 0
wf_lock "$prefix" && exit 0

command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
    { echo "$0: the mingw-w64 compiler is missing (scripts/install-deps.sh windows)" >&2; exit 2; }

wf_fetch_sources
wf_begin windows "$prefix"

cmake_cmd=(cmake -DCMAKE_TOOLCHAIN_FILE="$wf_repo/cmake/mingw-w64.cmake" -DWF_DEPS_PREFIX="$wf_stage"
           -DBUILD_SHARED_LIBS=OFF)

# The whole SDL2 (video, events, message boxes, audio); no test library.
wf_cmake_build sdl2 "$wf_src_sdl2" "${cmake_cmd[@]}" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_CCACHE=OFF

wf_build_font_libraries "${cmake_cmd[@]}"

# The licences of what goes into the game, for its package: SDL2 and SDL2_ttf
# install theirs into share/licenses, FreeType (under the FreeType License)
# and HarfBuzz do not.
install -D -m 644 "$wf_src_freetype/LICENSE.TXT" "$wf_stage/share/licenses/freetype/LICENSE.TXT"
install -D -m 644 "$wf_src_freetype/docs/FTL.TXT" "$wf_stage/share/licenses/freetype/FTL.TXT"
install -D -m 644 "$wf_src_harfbuzz/COPYING" "$wf_stage/share/licenses/harfbuzz/COPYING"

wf_finish "$prefix"
