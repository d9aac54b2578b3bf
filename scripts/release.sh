#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds every artifact of a release into one folder (make release):
#   weihnachtsflug_<version>_<arch>.deb       the Debian package
#   weihnachtsflug-<version>-win64.zip        the game for Windows, to unpack
#   weihnachtsflug-<version>-setup.exe        the same, as an installer
#   weihnachtsflug-<version>-web.zip          the web page's folder, for a static server
#   weihnachtsflug-<version>.html             the web page as one file, to open from disk
#   SHA256SUMS
# and prints them with their sizes. Each is the same bytes on every build of
# the same commit, in any folder: the builds (the dist-* presets, in
# build-dist/) leave out their paths, and every time stamp is the last
# commit's (SOURCE_DATE_EPOCH, unless given).
# Usage: scripts/release.sh [DIST-DIR]   (default dist)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dist=$(realpath -m "${1:-$root/dist}")
cd "$root"

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct) ||
        { echo "$0: no commit to date the release by; set SOURCE_DATE_EPOCH" >&2; exit 2; }
fi
export SOURCE_DATE_EPOCH
# Sorting, dates and messages the same for everybody, and the same modes of
# new files (CPack gives the package's members the umask's).
export LC_ALL=C.UTF-8 TZ=UTC
umask 022
if [ -d .git ] || [ -f .git ]; then
    if [ -n "$(git status --porcelain --untracked-files=no 2>/dev/null)" ]; then
        echo "Note: the tree has changes that are not committed; the release is dated by the last commit." >&2
    fi
fi

scripts/install-deps.sh release
version=$(sed -n 's/^project(weihnachtsflug VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "$0: no version in CMakeLists.txt" >&2; exit 1; }

# configure PRESET: configures a build of the release; afresh when its
# libraries' prefix (WF_DEPS_PREFIX) has changed, as CMake would keep finding
# the old packages.
configure() {
    local cache=$root/build-dist/${1#dist-}/CMakeCache.txt fresh=()
    if [ -n "${WF_DEPS_PREFIX:-}" ] && [ -f "$cache" ] &&
        ! grep -qxF "SDL2_DIR:PATH=$WF_DEPS_PREFIX/lib/cmake/SDL2" "$cache"; then
        fresh=(--fresh)
    fi
    cmake --preset "$1" "${fresh[@]}" >/dev/null
}

started=$SECONDS
rm -rf "$dist"
mkdir -p "$dist"

echo "== The Debian package"
configure dist-linux
cmake --build --preset dist-linux
rm -rf build-dist/linux/deb
cpack --config build-dist/linux/CPackConfig.cmake -B build-dist/linux/deb >build-dist/linux/cpack.log 2>&1 ||
    { cat build-dist/linux/cpack.log >&2; exit 1; }
cp build-dist/linux/deb/weihnachtsflug_"$version"_*.deb "$dist/"

echo "== The game for Windows"
WF_DEPS_PREFIX=$(scripts/deps-windows.sh)
export WF_DEPS_PREFIX
configure dist-windows
cmake --build --preset dist-windows
cp build-dist/windows/weihnachtsflug-"$version"-win64.zip \
   build-dist/windows/weihnachtsflug-"$version"-setup.exe "$dist/"

echo "== The web page"
unset WF_DEPS_PREFIX  # the page needs no library
configure dist-web
cmake --build --preset dist-web
cp build-dist/web/weihnachtsflug-"$version"-web.zip "$dist/"
cp build-dist/web/weihnachtsflug.html "$dist/weihnachtsflug-$version.html"

(cd "$dist" && sha256sum -- * >SHA256SUMS)
touch -d "@$SOURCE_DATE_EPOCH" "$dist"/*
echo
echo "Weihnachtsflug $version in $dist ($((SECONDS - started)) s):"
(cd "$dist" && for f in *; do printf '%10d  %s\n' "$(stat -c %s "$f")" "$f"; done)
