#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Proves the dependency builds: builds tests/deps-smoke natively (Debian's
# SDL2 and SDL2_ttf), for Windows (run under wine in Xvfb) and for the web
# (run under node), and checks that every target renders the text with the
# same pixels as the native build. Natively and under wine the picture also
# goes through a real window (Xvfb).
# Usage: scripts/deps-smoke.sh [windows|web]...   (default: both; native always)
# Builds the dependency caches first when they are missing (scripts/deps-*.sh).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
# The native build is the reference the others are compared with.
targets=(native)
[ $# -gt 0 ] || set -- windows web
for t in "$@"; do
    [ "$t" = native ] || targets+=("$t")
done
jobs=${WF_JOBS:-2}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/wf-deps-smoke.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# configure NAME CMAKE-OPTIONS...: builds the smoke program into $scratch/NAME.
build() {
    local name=$1
    shift
    if ! { cmake -S "$repo/tests/deps-smoke" -B "$scratch/$name" -DCMAKE_BUILD_TYPE=Release "$@" &&
           cmake --build "$scratch/$name" -j "$jobs"; } >"$scratch/$name.log" 2>&1; then
        cat "$scratch/$name.log" >&2
        echo "deps-smoke: building for $name failed" >&2
        exit 1
    fi
}

# The Windows program under wine, in a private wine folder and a private Xvfb.
run_wine() {
    local wine
    wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
    [ -x "$wine" ] || { echo "deps-smoke: wine64 is missing (scripts/install-deps.sh windows)" >&2; exit 2; }
    # (No mono or gecko installer prompts; the inner script takes its own arguments.)
    # shellcheck disable=SC2016
    WINEPREFIX="$scratch/wine" WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml=" \
        "$repo/scripts/with-xvfb.sh" bash -c '
            "$1" wineboot -i >/dev/null 2>&1
            "$1" "$2" --window
            status=$?
            "$(dirname "$1")/wineserver" -k 2>/dev/null || true
            exit $status' _ "$wine" "$1"
}

for target in "${targets[@]}"; do
    start=$(date +%s)
    case $target in
        native)
            build native
            "$repo/scripts/with-xvfb.sh" "$scratch/native/deps_smoke" --window >"$scratch/native.out"
            ;;
        windows)
            prefix=$("$repo/scripts/deps-windows.sh")
            build windows -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64.cmake" -DWF_DEPS_PREFIX="$prefix"
            if ! run_wine "$scratch/windows/deps_smoke.exe" | tr -d '\r' >"$scratch/windows.out"; then
                cat "$scratch/windows.out"
                echo "deps-smoke: the Windows program failed under wine" >&2
                exit 1
            fi
            ;;
        web)
            prefix=$("$repo/scripts/deps-web.sh")
            build web -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/emscripten.cmake" -DWF_DEPS_PREFIX="$prefix"
            node --no-experimental-fetch "$scratch/web/deps_smoke.js" >"$scratch/web.out"
            ;;
        *)
            echo "usage: $0 [windows|web]..." >&2
            exit 2
            ;;
    esac
    echo "== $target ($(($(date +%s) - start)) s)"
    cat "$scratch/$target.out"
done

# The pixel figures compared: the text alone (the alpha the game takes from
# SDL2_ttf), on the sky (SDL_BlitSurface) and in the window. The web is
# compared on the text only: its SDL2 blends with the portable C blitter, which
# rounds faint pixels differently from the MMX one of x86 builds, and node has
# no display for a window.
figures() { # figures TARGET-COMPARED OUTPUT
    local kinds='^(text |on the sky:|in the window:)'
    [ "$1" = web ] && kinds='^text '
    grep -E "$kinds" "$scratch/$2.out" || true
}
passed=0
failed=0
[ "$(figures native native | wc -l)" -eq 3 ] || { echo "deps-smoke: no figures natively" >&2; exit 1; }
for target in "${targets[@]:1}"; do
    if [ "$(figures "$target" "$target")" = "$(figures "$target" native)" ]; then
        passed=$((passed + 1))
        if [ "$target" = web ] && ! grep -qxF "$(grep '^on the sky:' "$scratch/native.out")" "$scratch/web.out"; then
            echo "note: on the web SDL_BlitSurface blends faint pixels differently (portable blitter)"
        fi
    else
        echo "deps-smoke: $target renders differently from the native build" >&2
        failed=$((failed + 1))
    fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
