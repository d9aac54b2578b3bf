#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command under a private Wayland compositor: Weston with its X11
# backend inside a private Xvfb (scripts/with-xvfb.sh), with its own runtime
# folder and socket, and as a player finds it: no weston.ini, so its shell's
# defaults hold (the panel along the top, the patterned background, windows
# opening and closing with their animations). Keys and clicks sent with
# xdotool to Weston's X window reach the Wayland window that has the focus; a
# screenshot of the X screen shows what Weston shows.
# The command gets WAYLAND_DISPLAY, XDG_RUNTIME_DIR, SDL_VIDEODRIVER=wayland,
# WF_WESTON_PID, WF_WESTON_WINDOW (Weston's X window, at 0,0 of the X screen),
# WF_WESTON_WIDTH and WF_WESTON_HEIGHT (the output's size in logical pixels),
# WF_WESTON_OUTSIDE (an x right of Weston's window: Weston learns where the
# pointer is from its moves, so a click comes in from there) and
# WF_WESTON_POINTER ("X Y", where the pointer rests: in the middle of the
# output, over the game's window wherever Weston places it). Weston is
# stopped when the command ends; the command's exit code is this script's.
# Usage: scripts/with-weston.sh COMMAND [ARGS...]
# WF_WESTON_SCALE sets the output's scale (default 1): at 2 the output is a
# high-density screen of twice the pixels in each direction.
# (Weston's headless backend has no keyboard, and SDL 2.26 fails without one.)
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }
command -v weston >/dev/null || { echo "$0: weston is not installed (scripts/install-deps.sh test)" >&2; exit 2; }

# The output in logical pixels: room for the game's window and its title bar.
# The X screen is wider by a strip outside Weston's window: Weston follows the
# X pointer by its moves, and only where the pointer enters its window does it
# learn where it is.
width=800 height=760 strip=40
scale=${WF_WESTON_SCALE:-1}
if [ -z "${WF_XVFB_PID:-}" ]; then
    WF_XVFB_SCREEN="$((width * scale + strip))x$((height * scale))x24" \
        exec "$(dirname "$0")/with-xvfb.sh" "$0" "$@"
fi

dir=$(mktemp -d)  # mode 0700, as a runtime folder must be
weston_pid=
cleanup() {
    if [ -n "$weston_pid" ]; then
        kill -CONT "$weston_pid" 2>/dev/null || true
        kill "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

mkdir -m 0700 "$dir/runtime"
export XDG_RUNTIME_DIR=$dir/runtime
weston --backend=x11-backend.so --use-pixman --socket=wayland-wf --no-config \
    --width="$width" --height="$height" --scale="$scale" >"$dir/log" 2>&1 &
weston_pid=$!

# Ready once its socket and its X window are there. (A test that looks at
# the screen waits for the shell to paint its desktop: tests/desktop.)
window=''
for _ in $(seq 200); do
    kill -0 "$weston_pid" 2>/dev/null || break
    if [ -S "$XDG_RUNTIME_DIR/wayland-wf" ]; then
        window=$(xdotool search --classname '^weston-1$' 2>/dev/null | head -n1 || true)
        [ -n "$window" ] && break
    fi
    sleep 0.05
done
if [ -z "$window" ]; then
    echo "$0: Weston did not start:" >&2
    cat "$dir/log" >&2
    exit 2
fi
# Keys typed into the X server go to Weston. The pointer enters from outside,
# so that Weston knows where it is, and rests in the middle of the output:
# Weston places a new window at random inside the room below its panel, and
# the game's client area, 622 x 541 in an output of 800 x 760, covers the
# middle wherever it lands.
xdotool windowfocus --sync "$window"
pointer_x=$((width * scale / 2)) pointer_y=$((height * scale / 2))
xdotool mousemove "$((width * scale + strip / 2))" 0 sleep 0.1 mousemove "$pointer_x" "$pointer_y"

export WAYLAND_DISPLAY=wayland-wf SDL_VIDEODRIVER=wayland
export WF_WESTON_PID=$weston_pid WF_WESTON_WINDOW=$window
export WF_WESTON_OUTSIDE=$((width * scale + strip / 2))
export WF_WESTON_POINTER="$pointer_x $pointer_y"
export WF_WESTON_WIDTH=$width WF_WESTON_HEIGHT=$height
rc=0
"$@" || rc=$?
if [ "$rc" -ne 0 ]; then
    echo "$0: the end of Weston's log:" >&2
    tail -n 15 "$dir/log" | sed 's/^/  weston: /' >&2
fi
exit "$rc"
