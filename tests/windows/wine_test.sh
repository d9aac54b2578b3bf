#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays the Windows game under Wine in a real X server with xdotool and checks
# what the screen shows, the files written and the exit code. Runs under
# scripts/with-xvfb.sh (a private Xvfb, no window manager) on the Wine prefix
# that wine_prefix.sh made; ends its Wine server when done, as the next test
# has another Xvfb. Every wait has a deadline; none is a guessed sleep. The
# pictures are compared exactly with those the game's renderer draws for the
# same state (WF_WINDOW_FRAMES: the native build's window_frames; the test is
# skipped where that is not built).
# Usage: wine_test.sh CASE WINE-DIR WINE64 GAME.EXE CLOSE_WINDOW.EXE
#   CLOSE_WINDOW.EXE TITLE asks a window to close as its close button does.
# The screenshots stay in WINE-DIR/../shots/CASE for looking at them.
set -euo pipefail
# shellcheck source=tests/windows/wine_env.sh
source "$(dirname "$0")/wine_env.sh"

[ $# -eq 5 ] || { echo "usage: $0 CASE WINE-DIR WINE64 GAME.EXE CLOSE_WINDOW.EXE" >&2; exit 2; }
case_name=$1
wine_env "$2" "$3"
game=$4
closer=$5
shots=$(dirname "$wine_dir")/shots/$case_name
rm -rf "$shots"
mkdir -p "$shots"

work=$(mktemp -d)
mkdir "$work/cwd"
game_pid=
cleanup() {
    if [ -n "$game_pid" ]; then
        kill -KILL "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
    fi
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($case_name): $*" >&2
    [ -s "$work/out" ] && sed "s/^/  game: /" "$work/out" >&2
    echo "  windows shown: $(shown_windows | tr '\n' ',')" >&2
    echo "  screenshots: $shots" >&2
    exit 1
}

[ -f "$game" ] || fail "no game at $game"
frames=${WF_WINDOW_FRAMES:-}
if [ -z "$frames" ] || [ ! -x "$frames" ]; then
    echo "skipped: no window_frames to draw the expected pictures (WF_WINDOW_FRAMES='$frames')"
    exit 77
fi
[ -d "$WINEPREFIX" ] || fail "no Wine prefix at $WINEPREFIX (ctest makes it: test wine.prefix)"

# The names of the visible windows with a name (every window of Windows
# programs has one; the root window has none), one a line.
shown_windows() {
    local id
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null || true); do
        xdotool getwindowname "$id" 2>/dev/null || true
    done
}

game_runs() { [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; }

# wait_for SECONDS WHAT COMMAND [ARGS...]: runs COMMAND every 0.1 s until it
# succeeds; fails naming WHAT (and what COMMAND last left in $seen) when
# SECONDS pass or the game ends first.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    seen=
    until "$@"; do
        [ $SECONDS -lt $deadline ] || fail "waited $seconds s for $what${seen:+ ($seen)}"
        game_runs || fail "the game ended while waiting for $what"
        sleep 0.1
    done
}

window_id() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
is_shown() { [ -n "$(window_id "$1")" ]; }
is_gone() { ! is_shown "$1"; }

# Geometry of window $1: sets X, Y, WIDTH, HEIGHT (of its client area: Wine
# draws no frame without a window manager).
geometry() {
    local out
    out=$(xdotool getwindowgeometry --shell "$1" 2>/dev/null) || fail "window $1 is gone"
    eval "$(grep -E '^(X|Y|WIDTH|HEIGHT)=' <<<"$out")"
}

# A screenshot of window $1's client area as $shots/$2.png; the last one's
# pixels are also in $work/last.rgb, WIDTH wide.
shoot() {
    geometry "$1"
    import -window root "$work/screen.png"
    convert "$work/screen.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$shots/$2.png"
    convert "$shots/$2.png" -depth 8 "rgb:$work/last.rgb"
    last=$shots/$2.png
}

# The colour of pixel ($1, $2) in the last screenshot, as RRGGBB.
pixel() {
    od -An -tx1 -N3 -j $((($2 * WIDTH + $1) * 3)) "$work/last.rgb" | tr -d ' \n' | tr 'a-f' 'A-F'
}

# Whether the last screenshot is the picture window_frames draws for $1 (at
# the screenshot's size; a box's face for a screen $2 pixels wide); else seen
# names the expected picture and the difference, kept beside the screenshot.
shows() {
    local size=${2:+${2}x0}
    size=${size:-${WIDTH}x${HEIGHT}}
    local expected=$shots/expected-$1-$size.png diff
    [ -f "$expected" ] || "$frames" "$1" "${size%x*}" "${size#*x}" "$expected" ||
        fail "window_frames cannot draw the $1"
    diff=$(compare -metric AE "$last" "$expected" "$shots/difference-$1.png" 2>&1 || true)
    [ "$diff" = 0 ] && return 0
    seen="the $1 differs from $expected in ${diff} pixels (difference-$1.png)"
    return 1
}

# A screenshot of window $1 as $shots/$2.png, true when a second one a moment
# later shows the same (the window is drawn completely).
shoot_settled() {
    shoot "$1" "$2"
    cp "$last" "$work/previous.png"
    sleep 0.1
    shoot "$1" "$2"
    local diff
    diff=$(compare -metric AE "$work/previous.png" "$last" null: 2>&1 || true)
    [ "$diff" = 0 ] || seen="the picture changed in $diff pixels"
    [ "$diff" = 0 ]
}

# The bounding box (WxH+X+Y) of the pixels of colour $1 (RRGGBB) inside the
# rectangle $2 (WxH+X+Y) of the last screenshot, in its coordinates; empty
# if there are none.
find_colour() {
    local box other=black
    [ "$1" = 000000 ] && other=white
    convert "$last" -crop "$2" +repage -fill $other +opaque "#$1" "$work/crop.png"
    convert "$work/crop.png" -format %c histogram:info:- | grep -qi "#$1" || return 0
    box=$(convert "$work/crop.png" -format '%@' info:)
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "odd box $box"
    local w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
    [[ $2 =~ \+([0-9]+)\+([0-9]+)$ ]]
    echo "${w}x${h}+$((x + BASH_REMATCH[1]))+$((y + BASH_REMATCH[2]))"
}

# Starts the game under Wine in $work/cwd; its process is the Windows
# program's, with its exit code.
start_game() {
    (cd "$work/cwd" && exec env HOME="$wine_home" "$wine_bin" "$game") >"$work/out" 2>&1 &
    game_pid=$!
}

# Asks the window named $1 to close as its close button does.
close_window() {
    wine "$closer" "$1" >>"$work/out" 2>&1 || fail "cannot ask '$1' to close"
}

# Waits up to $1 seconds for the game to end; its exit code must be 0.
expect_exit_zero() {
    local deadline=$((SECONDS + $1)) rc=0
    while game_runs; do
        [ $SECONDS -lt $deadline ] || fail "the game did not end within $1 s"
        sleep 0.1
    done
    wait "$game_pid" || rc=$?
    game_pid=
    [ "$rc" -eq 0 ] || fail "exit code $rc"
}

# The game's window has gone and no other window (a Wine dialog) stayed open.
expect_no_windows() {
    wait_for 10 "every window to go" no_windows
}
no_windows() { [ -z "$(shown_windows)" ]; }

# string.txt of the game holds the 32 symbols, one a line, each ended by CR LF.
export_written() { [ "$(wc -c <"$1" 2>/dev/null || echo 0)" -eq 96 ]; }
expect_export() {
    local file=$1
    [ "$(grep -c $'\r$' "$file")" -eq 32 ] || fail "not 32 lines ended by CR LF"
    [ "$(tr -d '\r' <"$file" | wc -l)" -eq 32 ] || fail "not 32 lines"
    [ "$(tr -d '\r' <"$file" | sort | tr -d '\n')" = 123456789ABCDEFGHIJKLMNOPQRSTUVW ] ||
        fail "not the 32 symbols"
}

main_window="von Tovald Brennhag"
intro="Anflug"
error_box=Weihnachtsflug
fuselage=9F9F9F # the plane's fuselage
# Wine's first start in this Xvfb brings up its services, and the game's
# first window can take a while.
first_window=90

# The screen's width: a box's text may take six tenths of it.
screen_width=$(xdotool getdisplaygeometry | cut -d' ' -f1)

# A box ($1, its window) showing the face window_frames draws for $2.
box_drawn() {
    shoot_settled "$1" "$2" && shows "$2" "$screen_width"
}

# The start scene of the approach.
start_scene_shown() {
    shoot "$1" start
    shows start
}

# Takes a screenshot of window $1 and sets plane_row to the top row of the
# plane's fuselage, or to nothing when there is no plane.
look_for_plane() {
    shoot "$1" climbing
    local box
    box=$(find_colour $fuselage 200x505+0+0)
    plane_row=${box:+${box##*+}}
}
# The error box, drawn whole.
error_box_drawn() {
    box_drawn "$(window_id "$error_box")" error-box
}

# The tree after the landing box.
tree_shown() {
    shoot_settled "$1" pairs && shows pairs
}

plane_shown() { look_for_plane "$1" && [ -n "$plane_row" ]; }
plane_above() { look_for_plane "$1" && [ -n "$plane_row" ] && [ "$plane_row" -lt "$2" ]; }

case "$case_name" in
    play)
        # The introduction box shows first, alone; Enter closes it and the
        # window shows the start scene. F3 writes string.txt, the space bar
        # starts the climb, and the close request ends the game with 0.
        start_game
        wait_for $first_window "the introduction box" is_shown "$intro"
        is_shown "$main_window" && fail "the window showed before the introduction was closed"
        wait_for 10 "the introduction box" box_drawn "$(window_id "$intro")" intro-box
        xdotool key Return
        wait_for 10 "the introduction box to close" is_gone "$intro"
        wait_for 10 "the window" is_shown "$main_window"
        w=$(window_id "$main_window")
        wait_for 10 "the start scene" start_scene_shown "$w"
        # A Windows frame is taken from the outer 622 x 541: the client is smaller.
        [ "$WIDTH" -ge 596 ] && [ "$WIDTH" -le 622 ] && [ "$HEIGHT" -ge 505 ] &&
            [ "$HEIGHT" -le 541 ] || fail "client area $WIDTH x $HEIGHT"
        [ -n "$(find_colour $fuselage "${WIDTH}x${HEIGHT}+0+0")" ] && fail "a plane before the start"

        xdotool key F3
        wait_for 10 "string.txt" export_written "$work/cwd/string.txt"
        expect_export "$work/cwd/string.txt"
        [ "$(ls "$work/cwd")" = string.txt ] || fail "other files beside string.txt: $(ls "$work/cwd")"

        xdotool key space
        wait_for 10 "the plane" plane_shown "$w"
        first=$plane_row
        [ "$(pixel 143 437)" = 000000 ] || fail "the star still shows"
        # A pixel every 36 ms: 5 pixels higher in well under 5 s.
        wait_for 5 "the plane to climb" plane_above "$w" $((first - 5))
        cp "$last" "$shots/game.png"

        close_window "$main_window"
        expect_exit_zero 10
        expect_no_windows
        ;;
    export-read-only)
        # A read-only string.txt is not replaced: the error box says so, the
        # file keeps its content, nothing is left beside it, and the game
        # goes on. Writable again, it is replaced by the deal.
        printf 'old list\r\nkeep me\r\n' >"$work/old.txt"
        cp "$work/old.txt" "$work/cwd/string.txt"
        chmod a-w "$work/cwd/string.txt"
        start_game
        wait_for $first_window "the introduction box" is_shown "$intro"
        xdotool key Return
        wait_for 10 "the window" is_shown "$main_window"
        w=$(window_id "$main_window")
        wait_for 10 "the start scene" start_scene_shown "$w"
        xdotool key F3
        wait_for 10 "the error box" is_shown "$error_box"
        wait_for 10 "the error box with its icon and message" error_box_drawn
        xdotool key Return
        wait_for 10 "the error box to close" is_gone "$error_box"
        cmp -s "$work/old.txt" "$work/cwd/string.txt" || fail "string.txt was changed"
        [ "$(ls "$work/cwd")" = string.txt ] || fail "files left beside string.txt: $(ls "$work/cwd")"
        # The loop goes on: the space bar (the second key of the entry) climbs.
        xdotool key space
        wait_for 10 "the climb after the error" plane_shown "$w"
        chmod u+w "$work/cwd/string.txt"
        xdotool key F3
        wait_for 10 "string.txt replaced" export_written "$work/cwd/string.txt"
        expect_export "$work/cwd/string.txt"
        [ "$(ls "$work/cwd")" = string.txt ] || fail "files left beside string.txt: $(ls "$work/cwd")"
        close_window "$main_window"
        expect_exit_zero 10
        expect_no_windows
        ;;
    texts)
        # The texts look as the game's renderer draws them: the umlauts of
        # the introduction, the umlauts and quotes of the landing box, the
        # labels of the pairs ("F2" in quotes). Left at once, so that the
        # fifteenth error lands the flight.
        start_game
        wait_for $first_window "the introduction box" is_shown "$intro"
        wait_for 10 "the introduction box" box_drawn "$(window_id "$intro")" intro-box
        xdotool key Return
        wait_for 10 "the window" is_shown "$main_window"
        w=$(window_id "$main_window")
        wait_for 10 "the start scene" start_scene_shown "$w"
        xdotool key Left
        wait_for 60 "the landing box" is_shown "$intro"
        wait_for 10 "the landing box" box_drawn "$(window_id "$intro")" landing-box
        xdotool key Return
        wait_for 10 "the landing box to close" is_gone "$intro"
        wait_for 10 "the tree" tree_shown "$w"
        close_window "$main_window"
        expect_exit_zero 10
        ;;
    *)
        fail "unknown case"
        ;;
esac
echo "ok ($case_name)"
