#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Figures of the real window under a private Xvfb, driven with xdotool:
#  0. the time from starting the game to its introduction box on the screen;
#  1. the CPU of the real game (weihnachtsflug) idle with its window open;
#  2. window_bench: tick intervals of the three timers, the screen update of
#     a plane step, the CPU of the game and the X server while all three
#     timers run, and the keys typed during a pause.
# With "wayland" the same figures on SDL's Wayland driver, under Weston nested
# in the Xvfb (scripts/with-weston.sh), with the compositor's CPU as well.
# Usage: scripts/bench-window.sh [BUILD-DIR] [wayland]   (default build; needs -DWF_BENCH=ON)
# WF_BENCH_IDLE_SECONDS (60) and WF_BENCH_TIMER_SECONDS (120) set the durations.
# WF_BENCH_REALTIME=1 runs the game, the benchmark and the X server with the
# real-time policy SCHED_FIFO (root only), so that on a shared machine other
# users' busy processes cannot delay their wake-ups; without it the figures
# include whatever delays the machine adds.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
game=$build/weihnachtsflug
bench=$build/bench/window_bench
for f in "$game" "$bench"; do
    [ -x "$f" ] || { echo "$0: $f is missing (build with -DWF_BENCH=ON)" >&2; exit 2; }
done

fail() {
    echo "$0: $*" >&2
    exit 1
}
tool=$build/tests/desktop/window_tool
[ -x "$tool" ] || { echo "$0: $tool is missing (make build)" >&2; exit 2; }
wayland=
if [ "${2:-}" = wayland ]; then
    wayland=yes
    [ -n "${WAYLAND_DISPLAY:-}" ] || exec "$root/scripts/with-weston.sh" "$0" "$build" wayland
elif [ -z "${WF_XVFB_PID:-}" ]; then
    exec "$root/scripts/with-xvfb.sh" "$0" "$build"
fi

# The introduction box, closed with Enter, then the window showing the start
# scene (on X11 its id in w); the window tests' harness waits and looks.
open_window() {
    w=$("$tool" open ${wayland:+wayland}) || fail "the game's window did not open"
}

idle_seconds=${WF_BENCH_IDLE_SECONDS:-60}
timer_seconds=${WF_BENCH_TIMER_SECONDS:-120}
work=$(mktemp -d)
game_pid=
cleanup() {
    if [ -n "$game_pid" ]; then
        kill -KILL "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# CPU seconds (user and system) of process $1 so far.
cpu_seconds() {
    awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); print ($12 + $13) / hz }' "/proc/$1/stat"
}

mkdir -p "$work/cwd"
cd "$work/cwd"
run=()
if [ "${WF_BENCH_REALTIME:-0}" = 1 ]; then
    chrt -f -p 10 "$WF_XVFB_PID" >/dev/null
    run=(chrt -f 10)
    echo "real-time scheduling (SCHED_FIFO 10) for the game, the benchmark and Xvfb"
fi
# Timing on a shared machine depends on what else runs: say how busy it was.
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores)"

# The start-up: from starting the game to its introduction box showing on the
# screen (X11 only: xdotool sees the box's window), the median of seven starts.
if [ -z "$wayland" ]; then
    echo "== Start to the introduction box, 7 starts"
    starts=()
    for _ in 1 2 3 4 5 6 7; do
        t0=$(date +%s%N)
        "${run[@]}" "$game" >"$work/game.out" 2>&1 &
        game_pid=$!
        until xdotool search --onlyvisible --name '^Anflug$' >/dev/null 2>&1; do
            kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its box showed"
            sleep 0.002
        done
        starts+=($((($(date +%s%N) - t0) / 1000000)))
        kill -KILL "$game_pid"
        wait "$game_pid" 2>/dev/null || true
        game_pid=
    done
    sorted=$(printf '%s\n' "${starts[@]}" | sort -n)
    echo "start to the introduction box: median $(sed -n 4p <<<"$sorted") ms ($(tr '\n' ' ' <<<"$sorted"| sed 's/ $//') ms)"
    echo
fi

echo "== The real game, idle with its window open, ${idle_seconds} s${wayland:+ (Wayland, under Weston)}"
"${run[@]}" "$game" >"$work/game.out" 2>&1 &
game_pid=$!
open_window
sleep 3  # a settling time after the start, part of how the idle CPU is measured
c0=$(cpu_seconds "$game_pid") t0=$(date +%s%N)
[ -n "$wayland" ] && s0=$(cpu_seconds "$WF_WESTON_PID")
sleep "$idle_seconds"  # the measured time
c1=$(cpu_seconds "$game_pid") t1=$(date +%s%N)
awk -v c0="$c0" -v c1="$c1" -v t="$(((t1 - t0) / 1000000))" 'BEGIN {
    printf "CPU of the idle game: %.4f%% of a core (%.2f s of CPU in %.1f s)\n",
           100 * (c1 - c0) / (t / 1000), c1 - c0, t / 1000 }'
if [ -n "$wayland" ]; then
    awk -v c0="$s0" -v c1="$(cpu_seconds "$WF_WESTON_PID")" -v t="$(((t1 - t0) / 1000000))" 'BEGIN {
        printf "CPU of the compositor (Weston) meanwhile: %.4f%% of a core\n", 100 * (c1 - c0) / (t / 1000) }'
fi
# Closed as the window manager's close button would, else by SIGTERM (the same path).
close_window=$build/tests/desktop/close_window
if [ -z "$wayland" ] && [ -x "$close_window" ]; then
    "$close_window" "$w"
else
    kill -TERM "$game_pid"
fi
rc=0
wait "$game_pid" || rc=$?
game_pid=
echo "exit code after closing: $rc"

echo
echo "== window_bench: all three timers for ${timer_seconds} s, then a pause off the track"
"${run[@]}" "$bench" "$timer_seconds" >"$work/bench.out" 2>&1 &
game_pid=$!
open_window
# Space starts the climb; once the plane climbs, Left starts the drift timers too.
"$tool" climb ${wayland:+wayland} || fail "the plane did not climb"
xdotool key Left
rc=0
wait "$game_pid" || rc=$?
game_pid=
cat "$work/bench.out"
echo "exit code: $rc"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
