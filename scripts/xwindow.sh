# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2034  # sets variables for the scripts that source it
# Small helpers for the scripts that play the real game in an X server,
# sourced by them. The caller defines fail MESSAGE (it must not return).
#
# No guessed sleep before a look at the screen: the wait_* helpers look again
# and again until what they wait for is there (a window, a screenshot that
# passes a check), and call fail naming it when their deadline passes or the
# game ends first. The window tests themselves are C++ on the harness of
# tests/support; these helpers serve the scripts that remain.

# Runs the calling script again under its own private Xvfb, unless it already
# runs under one: inside_xvfb "$0" ARGS...
inside_xvfb() {
    if [ -z "${WF_INSIDE_XVFB:-}" ]; then
        WF_INSIDE_XVFB=1 exec "$(dirname "${BASH_SOURCE[0]}")/with-xvfb.sh" "$@"
    fi
}

# A scratch folder $work; on exit it is removed, and the game $game_pid
# (set it when the game starts) is killed if it still runs.
make_scratch() {
    work=$(mktemp -d)
    game_pid=
    trap remove_scratch EXIT
}
remove_scratch() {
    if [ -n "${game_pid:-}" ]; then
        kill -KILL "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}

# The wall clock in milliseconds.
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Seconds given with up to three decimals ("1.5") in milliseconds.
ms_of() {
    local whole=${1%%.*} part=
    [[ $1 == *.* ]] && part=${1#*.}
    part=${part}000
    echo $((10#${whole:-0} * 1000 + 10#${part:0:3}))
}

# wait_until [-t SECONDS] [-p SECONDS] [-m WHAT] COMMAND [ARGS...]
# Runs COMMAND until it succeeds, looking again every -p seconds (0.05). Calls
# fail "waited ... for WHAT" (WHAT is the command unless -m names it) when -t
# seconds (10) pass first, or when the game $game_pid, if set, ends first.
# COMMAND may leave what it saw in SEEN; the message then says it.
wait_until() {
    local seconds=10 poll=0.05 what=
    while [ $# -gt 0 ]; do
        case $1 in
            -t) seconds=$2 && shift 2 ;;
            -p) poll=$2 && shift 2 ;;
            -m) what=$2 && shift 2 ;;
            *) break ;;
        esac
    done
    what=${what:-$*}
    local deadline=$(($(now_ms) + $(ms_of "$seconds")))
    while :; do
        SEEN=
        "$@" && return 0
        if [ -n "${game_pid:-}" ] && ! kill -0 "$game_pid" 2>/dev/null; then
            SEEN=
            "$@" && return 0  # it came just before the end
            fail "the game ended while waiting for $what${SEEN:+ ($SEEN)}"
        fi
        [ "$(now_ms)" -lt "$deadline" ] || fail "waited $seconds s for $what${SEEN:+; $SEEN}"
        sleep "$poll"  # the pace of looking again, not a guess at how long it takes
    done
}

# --- Windows -------------------------------------------------------------

# Whether a visible window is named exactly $1; sets WINDOW to its id.
window_shown() {
    WINDOW=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
    [ -n "$WINDOW" ] && return 0
    SEEN="no window named '$1'"
    return 1
}

# Whether no visible window is named exactly $1.
window_gone() {
    window_shown "$1" || return 0
    SEEN="window '$1' is shown"
    return 1
}

# The id of the visible window named exactly $1, waiting up to $2 seconds (10)
# for it; waiting stops when the game $game_pid, if set, has ended.
wait_for_window() {
    wait_until -t "${2:-10}" -m "a window named '$1'" window_shown "$1"
    echo "$WINDOW"
}

# Waits up to $2 seconds (10) for the window named $1 to go.
wait_for_window_gone() {
    wait_until -t "${2:-10}" -m "window '$1' to close" window_gone "$1"
}

# Geometry of window $1: sets X, Y, WIDTH, HEIGHT; false if there is no such window.
window_geometry() {
    local shell
    shell=$(xdotool getwindowgeometry --shell "$1" 2>/dev/null) || return 1
    eval "$(grep -E '^(X|Y|WIDTH|HEIGHT)=' <<<"$shell")"
}
geometry() { window_geometry "$1" || fail "window $1 is gone"; }

# Whether the game $game_pid has ended.
game_ended() {
    kill -0 "$game_pid" 2>/dev/null || return 0
    SEEN="it still runs"
    return 1
}

# --- The screen ----------------------------------------------------------

# A screenshot of the whole screen, cut to the client area of window $1, as
# $work/client.png (and raw RGB for pixel); sets X, Y, WIDTH, HEIGHT.
shoot() {
    geometry "$1"
    import -window root "$work/screen.png"
    convert "$work/screen.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$work/client.png"
    convert "$work/client.png" -depth 8 "rgb:$work/client.rgb"
}

# shot_shows WIN COMMAND [ARGS...]: takes a screenshot of window WIN and runs
# COMMAND on it. For waits: wait_until -m WHAT shot_shows "$w" CHECK...
shot_shows() {
    shoot "$1"
    "${@:2}"
}

# The colour of client pixel ($1, $2) in the last screenshot, as RRGGBB.
pixel() {
    od -An -tx1 -N3 -j $((($2 * WIDTH + $1) * 3)) "$work/client.rgb" | tr -d ' \n' |
        tr 'a-f' 'A-F'
}

# The bounding box (WxH+X+Y) of the pixels of colour $1 (RRGGBB) inside the
# client rectangle $2 (WxH+X+Y) of the last screenshot, in client
# coordinates; empty if there are none.
find_colour() {
    local crop=$work/crop.png box
    convert "$work/client.png" -crop "$2" +repage -fill black +opaque "#$1" "$crop"
    convert "$crop" -format %c histogram:info:- | grep -qi "#$1" || return 0
    box=$(convert "$crop" -format '%@' info:)
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "odd box $box"
    local w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
    [[ $2 =~ \+([0-9]+)\+([0-9]+)$ ]]
    echo "${w}x${h}+$((x + BASH_REMATCH[1]))+$((y + BASH_REMATCH[2]))"
}

# Whether the last screenshot has colour $1 (RRGGBB) inside client rectangle $2.
has_colour() {
    [ -n "$(find_colour "$1" "$2")" ] && return 0
    SEEN="no #$1 in $2"
    return 1
}

# Whether the last screenshot matches a table of "x y RRGGBB what" lines on
# standard input; SEEN names the first pixel that does not.
pixels_match() {
    local x y colour what got
    while read -r x y colour what; do
        [ -n "$x" ] || continue
        got=$(pixel "$x" "$y")
        if [ "$got" != "$colour" ]; then
            SEEN="pixel ($x, $y), $what, is $got, expected $colour"
            return 1
        fi
    done
}

# The same, failing with the first difference.
expect_pixels() { pixels_match || fail "$SEEN"; }

# Runs a check of the last screenshot and fails with what it saw.
expect() { "$@" || fail "$SEEN"; }

# Whether the last screenshot shows the start scene of the approach, at client
# positions the layout fixes.
start_scene() {
    pixels_match <<'EOF'
100 92 FF0000 runway top bar
143 437 FFFF7F centre of the star at the runway's foot
130 437 DFDF00 star fill
500 170 FF0000 emblem trunk
140 380 0000FF lowest dash of the centre line
288 492 000000 Label1 empty on black
600 300 000000 black right of the background picture
300 520 000000 black below the components
EOF
}

# The plane's fuselage colour.
fuselage=9F9F9F

# --- The game ------------------------------------------------------------

# Starts the game $1 in $work/cwd, its output going to $work/out; sets game_pid.
start_game() {
    mkdir -p "$work/cwd"
    (cd "$work/cwd" && exec "$1") >"$work/out" 2>&1 &
    game_pid=$!
}

# Whether the window $1 shows the approach's first picture: the red top bar of
# the runway. The game draws it once its loop runs.
first_picture() { pixel_is "$1" 100 92 FF0000; }

# Starts the game $1, closes the introduction box with Enter and sets w to the
# id of the game's window once it shows its first picture.
start_playing() {
    start_game "$1"
    wait_for_window Anflug >/dev/null
    xdotool key Return
    w=$(wait_for_window "von Tovald Brennhag")
    wait_until -m "the game's first picture (the runway's red top bar)" first_picture "$w"
}
