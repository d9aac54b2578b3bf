# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The Wine environment of the Windows tests (sourced): wine_env DIR WINE64
# sets it up for the Wine prefix DIR/prefix, with DIR/home as the home folder
# that Wine links its user folders to; then `wine ARGS` runs a program in it
# and `wineserver ARGS` talks to its server.
wine_env() {
    # shellcheck disable=SC2034 # for the scripts that source this
    wine_dir=$1
    wine_home=$1/home
    wine_bin=$2
    wineserver_bin=$(dirname "$2")/wineserver
    export WINEPREFIX=$1/prefix WINEARCH=win64 WINEDEBUG=-all
    # No Mono or Gecko to install (so no dialog asks for them), and no menu
    # entries or file types written to the desktop's folders.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

wine() { HOME=$wine_home "$wine_bin" "$@"; }
wineserver() { HOME=$wine_home "$wineserver_bin" "$@"; }
