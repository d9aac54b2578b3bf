#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program of the tests under Wine without a display, and ends
# its Wine server afterwards: the next Wine test may bring its own display.
# Usage: wine_run.sh WINE-DIR WINE64 PROGRAM [ARGS...]
set -euo pipefail
# shellcheck source=tests/windows/wine_env.sh
source "$(dirname "$0")/wine_env.sh"
[ $# -ge 3 ] || { echo "usage: $0 WINE-DIR WINE64 PROGRAM [ARGS...]" >&2; exit 2; }
wine_env "$1" "$2"
shift 2
[ -d "$WINEPREFIX" ] || { echo "no Wine prefix at $WINEPREFIX (ctest makes it: the tests wine.prefix-a and wine.prefix-b)" >&2; exit 1; }
unset DISPLAY WAYLAND_DISPLAY
rc=0
wine "$@" || rc=$?
wineserver -k 2>/dev/null || true
exit "$rc"
