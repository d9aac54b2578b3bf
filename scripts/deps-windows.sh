#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds SDL2 for 64-bit Windows (mingw-w64, posix threads) as a static
# library from Debian's source package, once, into
#   ${WF_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/weihnachtsflug}/windows-sdl<version>-r<revision>
# and prints that prefix. A later run with the prefix present only prints it.
# Use it with cmake/mingw-w64.cmake (see there). Packages: scripts/install-deps.sh windows.
# About five minutes with two jobs.
#
# A finished prefix holds the file .complete; it is built in a scratch folder
# and installed to a temporary prefix that is renamed into place at the end,
# so an interrupted build never looks finished. The folders it was built in
# stay out of the library: the game built on it is the same bytes whatever the
# cache folder (under any home folder).
set -euo pipefail

# The upstream version the game is built and tested with (Debian 12's). The
# Debian revision fetched (security updates) is recorded in the prefix.
sdl2_version=2.26.5
# Raise when a build option changes: a new prefix is built next time.
# (3: SDL2 alone, its source and build folders mapped out of the objects.)
revision=3

repo=$(cd "$(dirname "$0")/.." && pwd)
cache=${WF_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/weihnachtsflug}
jobs=${WF_JOBS:-2} # the machine is shared: two jobs at most
prefix=$cache/windows-sdl$sdl2_version-r$revision

done_already() {
    if [ -f "$prefix/.complete" ]; then
        echo "$prefix"
        echo "SDL2 for Windows is built: $prefix ($(tr '\n' ' ' <"$prefix/.complete"))" >&2
        return 0
    fi
    return 1
}
done_already && exit 0
# Another run building the same prefix: wait for it.
mkdir -p "$cache"
exec 8>"$prefix.lock"
flock 8
done_already && exit 0

command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
    { echo "$0: the mingw-w64 compiler is missing (scripts/install-deps.sh windows)" >&2; exit 2; }

# The source package.
src=
versions=
while read -r name version dir; do
    upstream=${version#*:}
    upstream=${upstream%%-*}
    upstream=${upstream%%+*}
    if [ "$name" = libsdl2 ]; then
        if [ "$upstream" != "$sdl2_version" ]; then
            echo "source package $name is version $upstream, the build expects $sdl2_version:" >&2
            echo "update sdl2_version in $0 after checking the game with it" >&2
            exit 1
        fi
        src=$dir
    fi
    versions+="$name $version"$'\n'
done < <("$repo/scripts/debian-source.sh" "$cache/debian-source" libsdl2)
[ -n "$src" ] || { echo "fetching the source package failed" >&2; exit 1; }

scratch=$(mktemp -d "$cache/.build-windows.XXXXXX")
stage=$(mktemp -d "$prefix.partial.XXXXXX")
trap 'rm -rf "$scratch" "$stage"' EXIT
started=$(date +%s)

# The whole SDL2 (video, events, message boxes, audio); no test library. Its
# assertions name their source files: by paths below these names, not the
# cache's.
build=$scratch/sdl2
log=$scratch/sdl2.log
echo "building sdl2 ..." >&2
if ! { cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release \
           -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64.cmake" -DWF_DEPS_PREFIX="$stage" \
           -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF \
           "-DCMAKE_C_FLAGS=-ffile-prefix-map=$src=SDL2 -ffile-prefix-map=$build=SDL2-build" \
           -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_CCACHE=OFF &&
       cmake --build "$build" -j "$jobs" &&
       cmake --install "$build"; } >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "building sdl2 failed; whole log: $log (kept)" >&2
    trap - EXIT
    exit 1
fi

# The versions, and the prefix moved into place. The install rules write the
# temporary prefix into a few files (pkg-config, sdl2-config); they name the
# final place.
printf '%s' "$versions" >"$stage/VERSIONS"
grep -rlIF "$stage" "$stage" 2>/dev/null | while read -r f; do
    sed -i "s|$stage|$prefix|g" "$f"
done
printf '%s' "$versions" >"$stage/.complete"
rm -rf "$prefix"
mv "$stage" "$prefix"
rm -rf "$scratch"
trap - EXIT
echo "built in $(($(date +%s) - started)) s: $prefix ($(du -sh "$prefix" | cut -f1))" >&2
echo "$prefix"
