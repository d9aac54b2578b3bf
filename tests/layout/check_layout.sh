#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Keeps the line of dependencies straight: reads the quoted includes of every
# source file below ROOT and fails on one that runs back up the line
#   assets/ <- core/ <- draw/
#   assets/ <- core/ <- game/ <- app/, tools/, tests/, bench/
#   assets/ <- core/ <- draw/ <- platform/sdl/, platform/web/, platform/virtual/
# Each folder may include its own headers and those of the folders before it:
# the game includes the core, never the drawing; a platform includes the core,
# the drawing and itself, never the game nor another platform; the picture
# program in tools/ may take the game's track cells, nothing else of the game,
# and the glyph program the code page and the texts of core/.
# Usage: check_layout.sh ROOT
set -euo pipefail
root=${1:?usage: check_layout.sh ROOT}
cd "$root"

# The folders each folder may include from.
allowed_for() {
    case "$1" in
        assets) echo "assets" ;;
        core) echo "assets core" ;;
        draw) echo "assets core draw" ;;
        game) echo "assets core game" ;;
        tools) echo "assets tools game/track_cells.h core/cp1252.h core/texts.h" ;;
        app) echo "assets core game" ;;
        platform/*) echo "assets core draw $1" ;;
        *) echo "" ;;
    esac
}

bad=0
checked=0
for folder in assets core draw game tools app platform/*; do
    [ -d "$folder" ] || continue
    allowed=$(allowed_for "$folder")
    while IFS= read -r -d '' file; do
        checked=$((checked + 1))
        while IFS=: read -r line target; do
            ok=0
            for prefix in $allowed; do
                case "$target" in
                    "$prefix" | "$prefix"/*) ok=1 ;;
                esac
            done
            # A header beside the file, included by its bare name.
            case "$target" in */*) ;; *) [ -e "$(dirname "$file")/$target" ] && ok=1 ;; esac
            if [ "$ok" -eq 0 ]; then
                echo "$file:$line: includes \"$target\"; $folder/ may include only from: $allowed" >&2
                bad=$((bad + 1))
            fi
        done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
            sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/')
    done < <(find "$folder" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done

if [ "$checked" -eq 0 ]; then
    echo "check_layout: no source files below $root" >&2
    exit 1
fi
if [ "$bad" -ne 0 ]; then
    echo "check_layout: $bad include(s) against the line of dependencies" >&2
    exit 1
fi
echo "check_layout: $checked files, every include follows the line"
