#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command with an input method's daemon running, as most desktops run
# one: IBus (GNOME) or Fcitx 5 (KDE), on a session bus of its own, with the
# environment a desktop session sets for programs (XMODIFIERS and the modules
# of the toolkits). Under a display: scripts/with-xvfb.sh runs it where
# WF_INPUT_METHOD names the input method. The command's exit code is this
# script's.
# Usage: scripts/with-input-method.sh ibus|fcitx5 COMMAND [ARGS...]
set -euo pipefail

[ $# -ge 2 ] || { echo "usage: $0 ibus|fcitx5 COMMAND [ARGS...]" >&2; exit 2; }
im=$1
shift
command -v dbus-run-session >/dev/null ||
    { echo "$0: dbus-run-session is not installed (scripts/install-deps.sh test)" >&2; exit 2; }
# A session bus of its own, as a desktop session has one.
if [ -z "${WF_INPUT_METHOD_BUS:-}" ]; then
    WF_INPUT_METHOD_BUS=1 exec dbus-run-session -- "$0" "$im" "$@"
fi

dir=$(mktemp -d)
log=$dir/log
daemon=
cleanup() {
    if [ -n "$daemon" ]; then
        kill "$daemon" 2>/dev/null || true
        wait "$daemon" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# The daemon's settings, and where IBus leaves the address of its bus for
# programs to find, in a folder of its own rather than the home folder's.
export XDG_CONFIG_HOME=$dir/config GSETTINGS_BACKEND=keyfile
# IBus's engine is the keyboard's layout (WF_KEYBOARD_LAYOUT), as a player
# sets it up: IBus puts its engine's layout on the X server.
case ${WF_KEYBOARD_LAYOUT:-us} in
    de) engine=xkb:de::deu ;;
    *) engine=xkb:us::eng ;;
esac

# Whether the daemon answers: IBus names its own bus, Fcitx 5 its service.
ready() {
    case $im in
        ibus) [ "$(ibus engine 2>/dev/null)" = "$engine" ] ;;
        fcitx5) dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
                    org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null |
                    grep -q 'boolean true' ;;
    esac
}

case $im in
    ibus)
        command -v ibus-daemon >/dev/null ||
            { echo "$0: ibus is not installed (scripts/install-deps.sh test)" >&2; exit 2; }
        export XMODIFIERS=@im=ibus GTK_IM_MODULE=ibus QT_IM_MODULE=ibus
        gsettings set org.freedesktop.ibus.general preload-engines "['$engine']"
        ibus-daemon --xim --replace >"$log" 2>&1 &
        ;;
    fcitx5)
        command -v fcitx5 >/dev/null ||
            { echo "$0: fcitx5 is not installed (scripts/install-deps.sh test)" >&2; exit 2; }
        export XMODIFIERS=@im=fcitx GTK_IM_MODULE=fcitx QT_IM_MODULE=fcitx SDL_IM_MODULE=fcitx
        fcitx5 --disable=wayland >"$log" 2>&1 &
        ;;
    *) echo "$0: unknown input method '$im'" >&2; exit 2 ;;
esac
daemon=$!
for _ in $(seq 200); do
    ready && break
    kill -0 "$daemon" 2>/dev/null || break
    sleep 0.05  # the pace of asking again
done
if ! ready; then
    echo "$0: $im did not start:" >&2
    cat "$log" >&2
    exit 2
fi
rc=0
"$@" || rc=$?
exit "$rc"
