# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Shared part of scripts/deps-windows.sh and scripts/deps-web.sh (sourced, not run).
#
# Both build SDL2, FreeType, HarfBuzz and SDL2_ttf from Debian's source packages into a
# prefix in the cache folder, named by target, versions and this revision:
#   ${WF_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/weihnachtsflug}/TARGET-KEY
# A finished prefix holds the file .complete; it is built in a scratch folder
# and installed to a temporary prefix that is renamed into place at the end,
# so an interrupted build never looks finished.

# The upstream versions the game is built and tested with (Debian 12's). The
# Debian revision fetched (security updates) is recorded in the prefix.
WF_SDL2_VERSION=2.26.5
WF_FREETYPE_VERSION=2.12.1
WF_HARFBUZZ_VERSION=6.0.0
WF_SDL2_TTF_VERSION=2.20.1

wf_repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
wf_cache=${WF_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/weihnachtsflug}
wf_jobs=${WF_JOBS:-2} # the machine is shared: two jobs at most

# wf_prefix TARGET REVISION -> the prefix path for these versions.
wf_prefix() {
    echo "$wf_cache/$1-sdl$WF_SDL2_VERSION-ft$WF_FREETYPE_VERSION-hb$WF_HARFBUZZ_VERSION-ttf$WF_SDL2_TTF_VERSION-r$2"
}

# wf_done PREFIX: true (and says so) when the prefix is already built.
wf_done() {
    if [ -f "$1/.complete" ]; then
        echo "$1"
        echo "dependencies are built: $1 ($(tr '\n' ' ' <"$1/.complete"))" >&2
        return 0
    fi
    return 1
}

# wf_lock PREFIX: waits while another run builds the same prefix; true when
# that run finished it meanwhile.
wf_lock() {
    mkdir -p "$wf_cache"
    exec 8>"$1.lock"
    flock 8
    wf_done "$1"
}

# wf_fetch_sources: fetches the source packages (shared by all targets) and
# sets wf_src_sdl2, wf_src_freetype, wf_src_harfbuzz, wf_src_ttf and wf_versions.
wf_fetch_sources() {
    local name version dir
    wf_versions=
    while read -r name version dir; do
        local upstream=${version#*:}
        upstream=${upstream%%-*}
        upstream=${upstream%%+*}
        case $name in
            libsdl2) wf_src_sdl2=$dir; wf_check_version "$name" "$upstream" "$WF_SDL2_VERSION" ;;
            freetype) wf_src_freetype=$dir; wf_check_version "$name" "$upstream" "$WF_FREETYPE_VERSION" ;;
            harfbuzz) wf_src_harfbuzz=$dir; wf_check_version "$name" "$upstream" "$WF_HARFBUZZ_VERSION" ;;
            libsdl2-ttf) wf_src_ttf=$dir; wf_check_version "$name" "$upstream" "$WF_SDL2_TTF_VERSION" ;;
        esac
        wf_versions+="$name $version"$'\n'
    done < <("$wf_repo/scripts/debian-source.sh" "$wf_cache/debian-source" \
        libsdl2 freetype harfbuzz libsdl2-ttf)
    if [ -z "${wf_src_sdl2:-}" ] || [ -z "${wf_src_freetype:-}" ] || [ -z "${wf_src_harfbuzz:-}" ] ||
        [ -z "${wf_src_ttf:-}" ]; then
        echo "fetching the source packages failed" >&2
        exit 1
    fi
}

wf_check_version() {
    if [ "$2" != "$3" ]; then
        echo "source package $1 is version $2, the build expects $3:" >&2
        echo "update WF_*_VERSION in scripts/deps-common.sh after checking the game with it" >&2
        exit 1
    fi
}

# wf_begin TARGET PREFIX: makes the scratch folder and the temporary prefix
# (sets wf_scratch, wf_stage) and removes both on exit.
wf_begin() {
    mkdir -p "$wf_cache"
    wf_scratch=$(mktemp -d "$wf_cache/.build-$1.XXXXXX")
    wf_stage=$(mktemp -d "$2.partial.XXXXXX")
    trap 'rm -rf "$wf_scratch" "$wf_stage"' EXIT
    wf_started=$(date +%s)
}

# wf_cmake_build NAME SOURCE-DIR CONFIGURE-COMMAND...: configures NAME in the
# scratch folder with the given command (cmake or emcmake cmake and its
# options), builds and installs it into the temporary prefix. The logs stay
# in the scratch folder and are shown when a step fails.
wf_cmake_build() {
    local name=$1 src=$2
    shift 2
    local build=$wf_scratch/$name log=$wf_scratch/$name.log t0
    t0=$(date +%s)
    echo "building $name ..." >&2
    if ! { "$@" -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release \
               -DCMAKE_INSTALL_PREFIX="$wf_stage" -DCMAKE_INSTALL_LIBDIR=lib &&
           cmake --build "$build" -j "$wf_jobs" &&
           cmake --install "$build"; } >"$log" 2>&1; then
        tail -n 60 "$log" >&2
        echo "building $name failed; whole log: $log (kept)" >&2
        trap - EXIT
        exit 1
    fi
    echo "  $name: $(($(date +%s) - t0)) s" >&2
}

# wf_finish PREFIX: records the versions and moves the temporary prefix into place.
wf_finish() {
    local prefix=$1
    printf '%s' "$wf_versions" >"$wf_stage/VERSIONS"
    # The install rules write the temporary prefix into a few files (pkg-config,
    # sdl2-config); point them at the final place.
    grep -rlIF "$wf_stage" "$wf_stage" 2>/dev/null | while read -r f; do
        sed -i "s|$wf_stage|$prefix|g" "$f"
    done
    printf '%s' "$wf_versions" >"$wf_stage/.complete"
    rm -rf "$prefix"
    mv "$wf_stage" "$prefix"
    rm -rf "$wf_scratch"
    trap - EXIT
    echo "built in $(($(date +%s) - wf_started)) s: $prefix ($(du -sh "$prefix" | cut -f1))" >&2
    echo "$prefix"
}

# wf_build_font_libraries CMAKE-COMMAND...: FreeType, HarfBuzz and SDL2_ttf,
# configured as Debian configures them for the native game, so that text comes
# out with the same pixels on every target: FreeType without HarfBuzz (and,
# here, without zlib, bzip2, PNG or Brotli: the game only opens TrueType
# fonts), HarfBuzz with FreeType, SDL2_ttf with both.
wf_build_font_libraries() {
    wf_cmake_build freetype "$wf_src_freetype" "$@" \
        -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    # (HarfBuzz reads CMAKE_INSTALL_INCLUDEDIR before it sets it.)
    wf_cmake_build harfbuzz "$wf_src_harfbuzz" "$@" -DCMAKE_INSTALL_INCLUDEDIR=include \
        -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF \
        -DHB_HAVE_GRAPHITE2=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF
    wf_fix_harfbuzz_config
    wf_cmake_build sdl2_ttf "$wf_src_ttf" "$@" \
        -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
    wf_ttf_config_alias
}

# HarfBuzz's exported target links Threads::Threads without looking for it
# and FreeType by the absolute path of the temporary prefix.
wf_fix_harfbuzz_config() {
    local f=$wf_stage/lib/cmake/harfbuzz/harfbuzzConfig.cmake
    sed -i "s|$wf_stage/lib/libfreetype.a|\${_IMPORT_PREFIX}/lib/libfreetype.a|" "$f"
    { echo "# Added by Weihnachtsflug's scripts/deps-common.sh: the target links Threads::Threads."
      echo "include(CMakeFindDependencyMacro)"
      echo "find_dependency(Threads)"
      cat "$f"; } >"$f.new"
    mv "$f.new" "$f"
}

# SDL2_ttf's config file names only SDL2_ttf::SDL2_ttf-static for a static
# build, and that target does not bring SDL2 along. Give the game the same
# name on every target: SDL2_ttf::SDL2_ttf, linking SDL2::SDL2 too.
wf_ttf_config_alias() {
    cat >>"$wf_stage/lib/cmake/SDL2_ttf/SDL2_ttfConfig.cmake" <<'EOF'

# Added by Weihnachtsflug's scripts/deps-common.sh: one name on every target.
if(TARGET SDL2_ttf::SDL2_ttf-static AND NOT TARGET SDL2_ttf::SDL2_ttf)
    find_dependency(SDL2 CONFIG)
    add_library(SDL2_ttf::SDL2_ttf INTERFACE IMPORTED)
    set_target_properties(SDL2_ttf::SDL2_ttf PROPERTIES
        INTERFACE_LINK_LIBRARIES "SDL2_ttf::SDL2_ttf-static;SDL2::SDL2")
endif()
EOF
}
