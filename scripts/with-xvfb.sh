#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command with DISPLAY set to a private Xvfb server on a free display
# number (and WF_XVFB_PID to the server's pid), and stops the server when the
# command ends. The command's exit code is this script's.
# Usage: scripts/with-xvfb.sh COMMAND [ARGS...]
# WF_XVFB_SCREEN sets the screen (default 1024x768x24). WF_WINDOW_MANAGER=openbox
# runs Debian's openbox on it, with its default settings, as a desktop has a
# window manager; bare (the default) runs none. WF_KEYBOARD_LAYOUT (and
# WF_KEYBOARD_OPTIONS) set the server's keyboard layout (and its options) with
# setxkbmap, as a player sets theirs: "de", "compose:menu". WF_INPUT_METHOD
# (ibus, fcitx5) runs the command with that input method's daemon running
# (scripts/with-input-method.sh).
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "$0: Xvfb is not installed (scripts/install-deps.sh test)" >&2; exit 2; }

dir=$(mktemp -d)
xvfb_pid=
wm_pid=
cleanup() {
    if [ -n "$wm_pid" ]; then
        kill "$wm_pid" 2>/dev/null || true
        wait "$wm_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# Xvfb picks a free display number itself and writes it to the descriptor we pass.
# -noreset: the server stays as it is when its last client goes (the tests
# connect and disconnect all the time).
Xvfb -displayfd 3 -screen 0 "${WF_XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset \
    3>"$dir/display" >"$dir/log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do
    [ -s "$dir/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05  # the pace of looking again for the display number
done
if [ ! -s "$dir/display" ]; then
    echo "$0: Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 2
fi
DISPLAY=":$(head -n1 "$dir/display")"
export DISPLAY
export WF_XVFB_PID=$xvfb_pid  # for measuring the server's CPU
unset WAYLAND_DISPLAY
# Wait until the server answers.
for _ in $(seq 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.05  # the pace of asking again
done
if ! xdotool getdisplaygeometry >/dev/null 2>&1; then
    echo "$0: Xvfb on $DISPLAY does not answer:" >&2
    cat "$dir/log" >&2
    exit 2
fi

if [ -n "${WF_KEYBOARD_LAYOUT:-}" ]; then
    command -v setxkbmap >/dev/null ||
        { echo "$0: setxkbmap is not installed (scripts/install-deps.sh test)" >&2; exit 2; }
    setxkbmap -layout "$WF_KEYBOARD_LAYOUT" ${WF_KEYBOARD_OPTIONS:+-option "$WF_KEYBOARD_OPTIONS"}
fi

case ${WF_WINDOW_MANAGER:-bare} in
    bare) ;;
    openbox)
        command -v openbox >/dev/null ||
            { echo "$0: openbox is not installed (scripts/install-deps.sh test)" >&2; exit 2; }
        openbox >"$dir/wm.log" 2>&1 &
        wm_pid=$!
        # It manages the screen once it names itself on the root window.
        for _ in $(seq 200); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
            kill -0 "$wm_pid" 2>/dev/null || break
            sleep 0.05  # the pace of asking again
        done
        if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            echo "$0: openbox did not start on $DISPLAY:" >&2
            cat "$dir/wm.log" >&2
            exit 2
        fi
        ;;
    *) echo "$0: unknown window manager '$WF_WINDOW_MANAGER'" >&2; exit 2 ;;
esac

if [ -n "${WF_INPUT_METHOD:-}" ]; then
    set -- "$(dirname "$0")/with-input-method.sh" "$WF_INPUT_METHOD" "$@"
fi

rc=0
"$@" || rc=$?
exit "$rc"
