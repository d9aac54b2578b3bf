#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures the web build (the `web` preset, build-web/) with the libraries of
# scripts/deps-web.sh, which it builds first if they are not built yet. A build
# folder configured with another build of the libraries (an older revision) is
# configured afresh: CMake would keep finding the old packages in its cache.
set -euo pipefail
cd "$(dirname "$0")/.."
WF_DEPS_PREFIX=$(scripts/deps-web.sh)
export WF_DEPS_PREFIX
fresh=()
if [ -f build-web/CMakeCache.txt ] &&
    ! grep -qxF "SDL2_DIR:PATH=$WF_DEPS_PREFIX/lib/cmake/SDL2" build-web/CMakeCache.txt; then
    fresh=(--fresh)
fi
cmake --preset web "${fresh[@]}" >/dev/null
