#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a case of the native build's window_test (WF_WINDOW_TEST, set by the
# test preset; skipped where it is not built) on the Windows game under Wine:
# in the Wine prefix that wine_prefix.sh made, with WF_WINE naming Wine's
# loader, by which window_test starts Windows programs. Runs under
# scripts/with-xvfb.sh; ends the Wine server afterwards, as it belongs to
# this display and the next test brings its own.
# Usage: wine_window.sh CASE GAME.EXE OUTPUT-DIR WINE-DIR WINE64
set -euo pipefail
# shellcheck source=tests/windows/wine_env.sh
source "$(dirname "$0")/wine_env.sh"
[ $# -eq 5 ] || { echo "usage: $0 CASE GAME.EXE OUTPUT-DIR WINE-DIR WINE64" >&2; exit 2; }
window_test=${WF_WINDOW_TEST:-}
if [ -z "$window_test" ] || [ ! -x "$window_test" ]; then
    echo "skipped: no native window_test to drive the game (WF_WINDOW_TEST='$window_test')"
    exit 77
fi
wine_env "$4" "$5"
[ -d "$WINEPREFIX" ] || { echo "no Wine prefix at $WINEPREFIX (ctest makes it: the tests wine.prefix-a and wine.prefix-b)" >&2; exit 1; }
rc=0
HOME=$wine_home WF_WINE=$wine_bin "$window_test" "$1" "$2" "$3" || rc=$?
wineserver -k 2>/dev/null || true
exit "$rc"
