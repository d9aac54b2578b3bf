#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Wine prefix of the Windows tests: made once per test run (ctest's
# fixture), removed at its end.
# Usage: wine_prefix.sh create|remove DIR WINE64
set -euo pipefail
# shellcheck source=tests/windows/wine_env.sh
source "$(dirname "$0")/wine_env.sh"
usage() { echo "usage: $0 create|remove DIR WINE64" >&2; exit 2; }
[ $# -eq 3 ] || usage
wine_env "$2" "$3"

case $1 in
    create)
        rm -rf "$wine_dir"
        mkdir -p "$wine_home"
        started=$SECONDS
        # Without a display no dialog can open and stay open.
        unset DISPLAY WAYLAND_DISPLAY
        # Wine's first start fills the prefix.
        HOME=$wine_home timeout 240 "$wine_bin" wineboot --init || { echo "wineboot failed" >&2; exit 1; }
        # A crash ends the program with an error code instead of opening a dialog.
        wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null ||
            { echo "cannot turn Wine's crash dialog off" >&2; exit 1; }
        HOME=$wine_home timeout 60 "$wineserver_bin" -w
        echo "Wine prefix made in $((SECONDS - started)) s: $WINEPREFIX ($(du -sh "$WINEPREFIX" | cut -f1))"
        ;;
    remove)
        if [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null || true; fi
        rm -rf "$wine_dir"
        ;;
    *) usage ;;
esac
