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
#   GAME.EXE is the installer in the case "installer".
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
    start_scene_in_last
}
# The same on the last screenshot.
start_scene_in_last() {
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
    dpi)
        # The screen's scale as Windows players set it (the LogPixels of the
        # user's desktop): at 200 % every pixel of the boxes and the scene is
        # a square of 2 x 2 screen pixels, at 150 % the game keeps 1 x 1 (the
        # next lower whole scale). Each run plays from the introduction box to
        # the start scene. (At 100 %, the prefix's own 96 DPI, play and texts
        # run; this case leaves the prefix at 96 DPI again.)
        set_dpi() {
            wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
                >/dev/null 2>&1 || fail "cannot set the screen's DPI to $1"
            wineserver -k 2>/dev/null || true
        }
        trap 'set_dpi 96; cleanup' EXIT
        # Shrinks the last screenshot by the whole scale $1 into $shots/$2.png,
        # as the game drew it; fails unless every $1 x $1 square is of one colour.
        unscale() {
            [ "$1" -eq 1 ] && return
            [ $((WIDTH % $1)) -eq 0 ] && [ $((HEIGHT % $1)) -eq 0 ] ||
                fail "the window, $WIDTH x $HEIGHT, is not a whole number of $1 x $1 squares"
            convert "$last" -sample "$((100 / $1))%" "$shots/$2.png"
            convert "$shots/$2.png" -sample "$((100 * $1))%" "$work/again.png"
            local diff
            diff=$(compare -metric AE "$last" "$work/again.png" null: 2>&1 || true)
            [ "$diff" = 0 ] || fail "$diff pixels of $last differ from their $1 x $1 square's"
            last=$shots/$2.png
            WIDTH=$((WIDTH / $1)) HEIGHT=$((HEIGHT / $1))
            convert "$last" -depth 8 "rgb:$work/last.rgb"
        }
        box_at_scale() { shoot_settled "$1" "intro-$dpi" && unscale "$scale" "intro-$dpi-unscaled"; }
        scene_at_scale() { shoot "$1" "start-$dpi" && unscale "$scale" "start-$dpi-unscaled" && start_scene_in_last; }
        for setting in "192 2" "144 1"; do
            read -r dpi scale <<<"$setting"
            set_dpi "$dpi"
            start_game
            wait_for $first_window "the introduction box at $dpi DPI" is_shown "$intro"
            box=$(window_id "$intro")
            wait_for 20 "the introduction box drawn at $dpi DPI" box_at_scale "$box"
            # The box as the game's renderer draws it at 100 % (its width
            # follows the screen's, in points).
            face_w=$WIDTH face_h=$HEIGHT
            shows intro-box "$((screen_width / scale))" || fail "$seen"
            xdotool windowfocus "$box" key Return
            wait_for 10 "the window at $dpi DPI" is_shown "$main_window"
            w=$(window_id "$main_window")
            wait_for 20 "the start scene at $dpi DPI" scene_at_scale "$w"
            [ "$WIDTH" -ge 596 ] && [ "$WIDTH" -le 622 ] && [ "$HEIGHT" -ge 505 ] &&
                [ "$HEIGHT" -le 541 ] || fail "at $dpi DPI the client area is $WIDTH x $HEIGHT game pixels"
            echo "at $dpi DPI: the box $face_w x $face_h and the window $WIDTH x $HEIGHT game pixels, each $scale x $scale"
            close_window "$main_window"
            expect_exit_zero 10
            expect_no_windows
            wineserver -k 2>/dev/null || true
        done
        ;;
    installer)
        # The installer (given in place of the game): silent, for this user
        # alone, into the local programs folder, with a Start-menu entry and
        # an entry among the installed apps. The game started as the
        # shortcut starts it plays to F3, which writes string.txt into its
        # folder. The silent uninstaller removes every file, the shortcut and
        # the entry, and leaves the player's string.txt (and so the folder).
        installer=$game
        # A Windows folder of this user as a path here.
        unix_path() { wine winepath -u "$1" 2>/dev/null | tr -d '\r'; }
        # wait_until SECONDS WHAT COMMAND [ARGS...]: as wait_for, without a game.
        wait_until() {
            local seconds=$1 what=$2
            shift 2
            local deadline=$((SECONDS + seconds))
            until "$@"; do
                [ $SECONDS -lt $deadline ] || fail "waited $seconds s for $what"
                sleep 0.1
            done
        }
        key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Weihnachtsflug'
        # The value $1 of the entry among the installed apps, or nothing.
        entry() {
            wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' |
                sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
        }
        local_appdata=$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')
        start_menu=$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')'\Microsoft\Windows\Start Menu\Programs'
        windows_dir="$local_appdata\\Programs\\Weihnachtsflug"
        dir=$(unix_path "$windows_dir")
        shortcut=$(unix_path "$start_menu\\Weihnachtsflug.lnk")
        [ -n "$dir" ] && [ -n "$shortcut" ] || fail "no user folders in the Wine prefix"
        [ ! -e "$dir" ] || fail "$dir is there before the installation"

        started=$(date +%s%N)
        wine "$installer" /S >"$work/out" 2>&1 || fail "the installer ended with $?"
        installed_ms=$((($(date +%s%N) - started) / 1000000))
        files=$(cd "$dir" && find . -type f | sort | tr '\n' ' ')
        expected="./LICENSE.txt ./README.txt ./licenses/FreeType.txt ./licenses/GPL-2.txt ./licenses/HarfBuzz.txt ./licenses/Liberation-Fonts.txt ./licenses/SDL2.txt ./licenses/SDL2_ttf.txt ./uninstall.exe ./weihnachtsflug.exe "
        [ "$files" = "$expected" ] || fail "installed: $files"
        [ -f "$shortcut" ] || fail "no shortcut in the Start menu"
        # The shortcut names the game, its folder as the working folder, and
        # the game's icon (the link keeps them as UTF-16 strings, after their
        # length).
        strings -el "$shortcut" | grep -o '[A-Z]:\\.*' >"$work/link" || true
        target=$(grep -i '\.exe$' "$work/link" | head -n1)
        folder=$(grep -vi '\.exe$' "$work/link" | head -n1)
        [ "${target,,}" = "${windows_dir,,}\\weihnachtsflug.exe" ] ||
            fail "the shortcut starts '$target': $(tr '\n' '|' <"$work/link")"
        [ "${folder,,}" = "${windows_dir,,}" ] ||
            fail "the shortcut starts the game in '$folder': $(tr '\n' '|' <"$work/link")"
        # The entry among the installed apps.
        while IFS='|' read -r name value; do
            [ "$(entry "$name")" = "$value" ] || fail "the entry's $name is '$(entry "$name")', not '$value'"
        done <<TABLE
DisplayName|Weihnachtsflug
DisplayIcon|$windows_dir\\weihnachtsflug.exe,0
DisplayVersion|$(sed -n 's/^Weihnachtsflug \([0-9.]*\) .*/\1/p' "$dir/README.txt" | tr -d '\r')
Publisher|Tovald Brennhag
UninstallString|"$windows_dir\\uninstall.exe"
QuietUninstallString|"$windows_dir\\uninstall.exe" /S
TABLE
        size=$(($(entry EstimatedSize)))
        actual=$(du -k --apparent-size -c "$dir"/weihnachtsflug.exe "$dir"/*.txt "$dir"/licenses/* | tail -n1 | cut -f1)
        [ "$size" -ge $((actual - 8)) ] && [ "$size" -le $((actual + 8)) ] ||
            fail "EstimatedSize is $size KiB, the files are $actual KiB"

        # The game as the shortcut starts it (its program, in its folder),
        # played to F3.
        (cd "$(unix_path "$folder")" && exec env HOME="$wine_home" "$wine_bin" "$target") >"$work/out" 2>&1 &
        game_pid=$!
        wait_for $first_window "the introduction box" is_shown "$intro"
        xdotool windowfocus "$(window_id "$intro")" key Return
        wait_for 10 "the window" is_shown "$main_window"
        w=$(window_id "$main_window")
        wait_for 10 "the start scene" start_scene_shown "$w"
        xdotool windowfocus "$w" key F3
        wait_for 10 "string.txt in the game's folder" export_written "$dir/string.txt"
        expect_export "$dir/string.txt"
        close_window "$main_window"
        expect_exit_zero 10
        expect_no_windows

        # Uninstalled silently: the uninstaller goes on from a copy of itself,
        # so its end shows in what it removes.
        started=$(date +%s%N)
        wine "$dir/uninstall.exe" /S >>"$work/out" 2>&1 || fail "the uninstaller ended with $?"
        gone() { [ "$(cd "$dir" && find . ! -name . | sort | tr '\n' ' ')" = "./string.txt " ] &&
                 [ ! -e "$shortcut" ] && [ -z "$(entry DisplayName)" ]; }
        wait_until 30 "the uninstaller to remove everything but string.txt" gone
        uninstalled_ms=$((($(date +%s%N) - started) / 1000000))
        expect_export "$dir/string.txt"
        wine reg query "$key" >/dev/null 2>&1 && fail "the entry among the installed apps stays"
        echo "installer $(stat -c %s "$installer") bytes: installed in $installed_ms ms, uninstalled in $uninstalled_ms ms; left: $(cd "$dir" && ls)"
        rm -rf "$dir"
        ;;
    *)
        fail "unknown case"
        ;;
esac
echo "ok ($case_name)"
