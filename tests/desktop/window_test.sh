#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays the real game in a real X server with xdotool and checks what the
# screen shows, the files written and the exit code. Runs under
# scripts/with-xvfb.sh, which gives it a private Xvfb without a window manager.
# Every check of something the game is to do waits for it, up to a deadline
# (the wait_* helpers of scripts/xwindow.sh); a check that something does not
# happen watches for a stated time (hold_for).
# Usage: window_test.sh CASE GAME CLOSER
#   CLOSER WINDOW-ID asks a window to close as a window manager's close button does.
set -euo pipefail
source "$(dirname "$0")/../../scripts/xwindow.sh"

case_name=$1
game=$2
closer=$3
make_scratch

fail() {
    echo "FAIL ($case_name): $*" >&2
    [ -s "$work/out" ] && sed "s/^/  game: /" "$work/out" >&2
    echo "  display $DISPLAY, game pid ${game_pid:-gone}" >&2
    exit 1
}

# Waits up to $1 seconds for the game to end and checks that its exit code is 0.
# Under the sanitizers a leak would make it 23.
expect_exit_zero() {
    local rc=0
    wait_until -t "$1" -m "the game to end" game_ended
    wait "$game_pid" || rc=$?
    game_pid=
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    ! grep -qE "Sanitizer|runtime error" "$work/out" || fail "a sanitizer report"
}

# The tree once the landing box is closed: Label4 on silver, the tree, and
# every bauble covered: red hatch inside its white outline (Shape1 and Shape32).
pairs_scene() {
    pixels_match <<<"460 485 C0C0C0 Label4 on silver" || return 1
    has_colour 008000 425x465+8+40 || { SEEN="no tree" && return 1; }
    has_colour FF0000 30x30+184+56 || { SEEN="Shape1 is not covered" && return 1; }
    has_colour FF0000 30x30+112+416 || { SEEN="Shape32 is not covered" && return 1; }
    has_colour FFFFFF 30x30+184+56 || { SEEN="Shape1 has no outline" && return 1; }
}

# Left at once: the plane leaves the track, and every tick is an error that
# shows the star at the plane and pauses 1.5 s; each tick moves the plane,
# and with it the next error's star, by a pixel. Counting the errors by the
# star's way since the first, this presses the key $1 in the pause of the
# fifteenth error, which ends in the landing box.
last_pause() {
    local first= star errors=0 deadline=$((SECONDS + 40))
    shoot "$w"
    local start_star
    start_star=$(find_colour FFFF7F 400x541+0+0)
    xdotool key Left
    while [ "$errors" -lt 15 ]; do
        [ $SECONDS -lt $deadline ] || fail "only $errors errors within 40 s"
        window_shown "$intro" && fail "the landing box came after $errors errors seen"
        shoot "$w"
        star=$(find_colour FFFF7F 400x541+0+0)
        [ -n "$star" ] && [ "$star" != "$start_star" ] || continue
        [ -n "$first" ] || first=$star
        [[ $first =~ \+([0-9]+)\+([0-9]+)$ ]]
        local x1=${BASH_REMATCH[1]} y1=${BASH_REMATCH[2]}
        [[ $star =~ \+([0-9]+)\+([0-9]+)$ ]]
        local dx=$((BASH_REMATCH[1] - x1)) dy=$((BASH_REMATCH[2] - y1))
        errors=$((1 + ${dx#-} + ${dy#-}))
    done
    xdotool key "$1"
}

main_window="von Tovald Brennhag"
intro="Anflug"

# The plane's top row is the top of the fuselage's box minus 11.

case "$case_name" in
    intro-enter | intro-escape | intro-close | intro-ok)
        start_game "$game"
        box=$(wait_for_window "$intro")
        # The introduction shows before the window: watched for 0.3 s that no
        # game window comes while the box is open (something that must not happen).
        hold_for 0.3 "no game window while the introduction is open" window_gone "$main_window"
        geometry "$box"
        case "$case_name" in
            intro-enter) xdotool key Return ;;
            intro-escape) xdotool key Escape ;;
            intro-close) "$closer" "$box" ;;
            intro-ok)
                # The OK button sits at the bottom right of the box.
                xdotool mousemove $((X + WIDTH - 64)) $((Y + HEIGHT - 26)) click 1
                ;;
        esac
        wait_for_window_gone "$intro"
        w=$(wait_for_window "$main_window")
        wait_until -m "the start scene in the game window" shot_shows "$w" start_scene
        # Without a window manager there is no frame: the client is the whole 622 x 541,
        # centred on the 1024 x 768 screen.
        geometry "$w"
        [ "$WIDTH x $HEIGHT" = "622 x 541" ] || fail "window size $WIDTH x $HEIGHT"
        [ "$X,$Y" = "201,113" ] || fail "window at $X,$Y, not centred"
        xprop -id "$w" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "no 32 x 32 icon"
        "$closer" "$w"
        expect_exit_zero 10
        ;;
    climb)
        start_playing "$game"
        shoot "$w"
        [ -z "$(find_colour $fuselage 622x541+0+0)" ] || fail "a plane shows before the start"
        xdotool key space
        wait_until -m "a plane after the space bar" shot_shows "$w" has_colour $fuselage 200x541+0+0
        first=$(find_colour $fuselage 200x541+0+0) first_from=$SHOT_FROM first_to=$SHOT_TO
        # About a second of the climb: the plane 28 pixels higher.
        plane_rose() {
            second=$(find_colour $fuselage 200x541+0+0)
            [ -n "$second" ] || fail "the plane went away"
            rise=$(($(top_of "$first") - $(top_of "$second")))
            [ "$rise" -ge "$1" ] || { SEEN="it rose $rise" && return 1; }
        }
        wait_until -m "the plane to climb 28 pixels" shot_shows "$w" plane_rose 28
        # The star has gone and the plane climbs straight up the runway, a
        # pixel every 36 ms, as far as the screenshots' moments tell.
        [ "$(pixel 143 437)" = 000000 ] || fail "the star still shows"
        least=$(((SHOT_FROM - first_to) / 36 - 1)) most=$(((SHOT_TO - first_from) / 36 + 1))
        [ "$rise" -ge "$least" ] && [ "$rise" -le "$most" ] ||
            fail "the plane rose $rise pixels, expected $least to $most"
        [ "${first%%+*}" = "${second%%+*}" ] || fail "the plane changed shape: $first, $second"
        "$closer" "$w"
        expect_exit_zero 10
        ;;
    export)
        start_playing "$game"
        xdotool key F3
        file=$work/cwd/string.txt
        wait_for_file "$file" 96
        [ -f "$file" ] || fail "no string.txt"
        [ "$(wc -c <"$file")" -eq 96 ] || fail "string.txt has $(wc -c <"$file") bytes, not 96"
        [ "$(grep -c $'\r$' "$file")" -eq 32 ] || fail "not 32 lines ended by CR LF"
        [ "$(head -c 3 "$file" | od -An -tx1 | tr -d ' \n')" = 310d0a ] ||
            fail "the first line is not 1"
        # The 32 symbols, each once.
        [ "$(tr -d '\r' <"$file" | sort | tr -d '\n')" = 123456789ABCDEFGHIJKLMNOPQRSTUVW ] ||
            fail "not the 32 symbols"
        "$closer" "$w"
        expect_exit_zero 10
        ;;
    export-error)
        start_playing "$game"
        mkdir "$work/cwd/string.txt"
        xdotool key F3
        err=$(wait_for_window Weihnachtsflug)
        # The box sits over the window and shows the error icon, red with a white cross.
        wait_until -m "the error icon in the error box" \
            shot_shows "$err" has_colour E81123 64x64+0+0
        xdotool key space
        wait_for_window_gone Weihnachtsflug
        [ -d "$work/cwd/string.txt" ] || fail "the directory in the way was touched"
        # The loop goes on: the space bar starts the climb.
        xdotool key space
        wait_until -m "a climb after the error" shot_shows "$w" has_colour $fuselage 200x541+0+0
        "$closer" "$w"
        expect_exit_zero 10
        ;;
    replay)
        # F2 blocks the game for 24 seconds. Keys typed meanwhile wait and
        # come afterwards in order (here F3, which writes string.txt), the
        # window is redrawn when uncovered, and a close request waits too.
        start_playing "$game"
        xdotool key F2
        # Pacing, not a wait for a state: during the approach the replay shows
        # nothing (its labels and baubles are hidden), so F3 is typed a second
        # into the 24-s replay to come while the game is blocked.
        sleep 1
        xdotool key F3
        xdotool windowunmap --sync "$w"
        xdotool windowmap --sync "$w"
        # Shown again, the window is black until the game draws it anew.
        wait_until -m "the start scene drawn again inside the replay" shot_shows "$w" start_scene
        "$closer" "$w"
        # Neither the close request nor F3 may act before the replay ends:
        # watched for 2 s.
        replay_holds() {
            kill -0 "$game_pid" 2>/dev/null ||
                { SEEN="the game ended inside the replay" && return 1; }
            [ ! -e "$work/cwd/string.txt" ] ||
                { SEEN="F3 was handled inside the replay" && return 1; }
        }
        hold_for 2 "the close request and F3 waiting for the replay's end" replay_holds
        expect_exit_zero 40
        [ -s "$work/cwd/string.txt" ] || fail "F3 typed during the replay was lost"
        ;;
    resize)
        start_playing "$game"
        xdotool windowsize --sync "$w" 800 640
        resized_scene() {
            [ "$WIDTH x $HEIGHT" = "800 x 640" ] ||
                { SEEN="window size $WIDTH x $HEIGHT" && return 1; }
            start_scene || return 1
            pixels_match <<'EOF'
790 630 000000 black in the new area
700 100 000000 black in the new area
EOF
        }
        wait_until -m "the start scene in the window of 800 x 640" shot_shows "$w" resized_scene
        # Hidden and shown again, the window is drawn anew. No window manager
        # runs here to minimise it, so it is unmapped; shown again it is black
        # until the game draws it, and it gets the keyboard back as a window
        # manager would give it.
        xdotool windowunmap --sync "$w"
        xdotool windowmap --sync "$w"
        xdotool windowfocus --sync "$w"
        wait_until -m "the start scene drawn again after the window was hidden" \
            shot_shows "$w" start_scene
        # The components stay at their client positions while the plane climbs.
        xdotool key space
        wait_until -m "a climb in the larger window" \
            shot_shows "$w" has_colour $fuselage 200x541+0+0
        "$closer" "$w"
        expect_exit_zero 10
        ;;
    landing)
        # Left at once: the plane leaves the track and every tick is an error
        # with a pause of 1.5 s; the fifteenth ends the flight with the landing
        # box over the window. Enter closes it and shows the tree.
        start_playing "$game"
        xdotool key Left
        box=$(wait_for_window "$intro" 40)
        geometry "$w"
        wx=$X wy=$Y
        geometry "$box"
        # The box's centre is the window's (311, 270), give or take rounding.
        centre="$((X - wx + WIDTH / 2)),$((Y - wy + HEIGHT / 2))"
        [[ $centre =~ ^31[01],2(69|70)$ ]] || fail "the landing box's centre is at $centre"
        # The game draws the landing before it opens the box.
        shoot "$w"
        expect pixels_match <<<"100 92 000000 the runway is hidden"
        xdotool key Return
        wait_for_window_gone "$intro"
        wait_until -m "the tree with its baubles covered" shot_shows "$w" pairs_scene
        "$closer" "$w"
        expect_exit_zero 10
        ;;
    close-off-track)
        # Left turns the plane off the track: soon a tick is an error, the star
        # marks the place (left of the emblem, whose small star has the same
        # pale centre) and the game pauses for 1.5 s. A close request inside
        # the pause waits for its end, then the game ends.
        start_playing "$game"
        clean_from=$(now_ms)
        xdotool key Left
        # Without the star, the pause began after the screenshot was taken.
        star_marks() {
            has_colour FFFF7F 400x541+0+0 && return 0
            clean_from=$SHOT_FROM
            return 1
        }
        wait_until -t 20 -m "an error (the star) after turning off the track" \
            shot_shows "$w" star_marks
        "$closer" "$w"
        expect_exit_zero 10
        # The pause began after the last screenshot without the star.
        took=$(($(now_ms) - clean_from))
        [ "$took" -ge 1500 ] || fail "the game ended $took ms into the pause"
        ;;
    close-landing-box)
        # A close request while the landing box is open waits for the box.
        start_playing "$game"
        xdotool key Left
        wait_for_window "$intro" 40 >/dev/null
        "$closer" "$w"
        # The close request must not act while the box is open: watched for 0.5 s.
        box_and_game_stay() {
            window_shown "$intro" ||
                { SEEN="the landing box went with the close request" && return 1; }
            kill -0 "$game_pid" 2>/dev/null ||
                { SEEN="the game ended with the landing box open" && return 1; }
        }
        hold_for 0.5 "the landing box and the game to stay after the close request" \
            box_and_game_stay
        xdotool key Return
        expect_exit_zero 10
        ;;
    flood)
        # 2,000 keys typed during the 24-s help replay all come afterwards, in
        # order. They are the sixteen pairs, each after a run of 'x' (no
        # symbol, but a key of the two-key entry) of even length: one key lost,
        # doubled or swapped puts a pair out of step with the entry, leaves it
        # unsolved and the game unwon. F3 after the replay writes string.txt
        # only as a first key, so the count of all keys must be even.
        start_playing "$game"
        xdotool key Left
        wait_for_window "$intro" 40 >/dev/null
        xdotool key Return
        wait_for_window_gone "$intro"
        wait_until -m "the tree after the landing box" shot_shows "$w" pairs_scene
        file=$work/cwd/string.txt
        xdotool key F3 x
        wait_for_file "$file" 96
        mapfile -t symbols < <(tr -d '\r' <"$file" | tr 'A-Z' 'a-z')
        [ "${#symbols[@]}" -eq 32 ] || fail "string.txt holds ${#symbols[@]} symbols"
        keys=()
        for m in $(seq 0 15); do
            # 122 and 124 'x' in turn: 16 runs and 32 pair keys make 2,000.
            for _ in $(seq $((122 + 2 * (m % 2)))); do keys+=(x); done
            keys+=("${symbols[2 * m]}" "${symbols[2 * m + 1]}")
        done
        [ "${#keys[@]}" -eq 2000 ] || fail "built ${#keys[@]} keys"
        rm "$file"
        replay_from=$SECONDS
        xdotool key F2
        # The replay has begun once Label2 shows the first pair's first symbol.
        wait_until -m "the help replay (a symbol in Label2)" \
            shot_shows "$w" has_colour FFFFFF 64x20+456+20
        xdotool key --delay 0 "${keys[@]}"
        sent_in=$((SECONDS - replay_from))
        [ "$sent_in" -lt 22 ] || fail "sending the keys took until $sent_in s into the replay"
        shoot "$w"
        [ "$(pixel 202 20)" = 000000 ] || fail "keys were handled inside the replay"
        # The star shows on the tree top once all sixteen pairs are solved.
        wait_until -t 45 -p 0.5 -m "the star on the tree top after the replay (if it does \
not come, keys were lost or out of order)" pixel_is "$w" 202 20 FFFF7F
        [ -e "$file" ] && fail "F3 after the replay came too early"
        xdotool key F3
        wait_until -t 5 -m "string.txt after F3 (if it does not come, F3 was a second key: \
the count of keys was odd)" file_holds "$file" 96
        # Closing after the win.
        "$closer" "$w"
        expect_exit_zero 10
        ;;
    box-space)
        # Space held 1.2 s on the introduction box: the box closes when the
        # key is let go, and the key's repeats are the box's, so the star
        # still stands at the foot of the runway and no plane has started.
        start_game "$game"
        wait_for_window "$intro" >/dev/null
        xdotool keydown space
        # Held for 1.2 s, well past the keyboard's repeat delay: the box must stay all along.
        hold_for 1.2 "the box open while the space bar is held" window_shown "$intro"
        xdotool keyup space
        wait_for_window_gone "$intro"
        w=$(wait_for_window "$main_window")
        wait_until -m "the start scene" shot_shows "$w" start_scene
        # Nothing may happen now: a repeat that reached the game would climb.
        still_at_start() {
            shoot "$w"
            start_scene || return 1
            [ -z "$(find_colour $fuselage 622x541+0+0)" ] && return 0
            SEEN="the plane started"
            return 1
        }
        hold_for 1 "the start scene unchanged" still_at_start
        "$closer" "$w"
        expect_exit_zero 10
        ;;
    box-steer)
        # Left pressed in the pause of the fifteenth error, which ends in the
        # landing box, is the box's. Had it reached the game after the box,
        # the plane would drift on, hidden by the tree, into further errors
        # and pauses, and as a key of the two-key entry it would make the next
        # F3 a second key, which writes nothing.
        start_playing "$game"
        last_pause Left
        wait_for_window "$intro" >/dev/null
        xdotool key Return
        wait_for_window_gone "$intro"
        xdotool key F3
        wait_until -t 2 -m "string.txt after F3 (Left must not have reached the game)" \
            file_holds "$work/cwd/string.txt" 96
        # A Left that reached the game would bring an error and a second box within 1.5 s.
        hold_for 1.6 "no second landing box" window_gone "$intro"
        "$closer" "$w"
        expect_exit_zero 10
        ;;
    box-enter)
        # Enter pressed in the pause of the fifteenth error closes the landing
        # box as it opens: it never shows, and the pairs scene follows.
        start_playing "$game"
        last_pause Return
        tree_without_box() {
            window_shown "$intro" && fail "the landing box showed"
            shoot "$w"
            has_colour 008000 425x465+8+40
        }
        wait_until -t 4 -m "the pairs scene without a landing box" tree_without_box
        "$closer" "$w"
        expect_exit_zero 10
        ;;
    no-display)
        rc=0
        (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY timeout -k 2 10 "$game") \
            >"$work/out" 2>&1 || rc=$?
        [ "$rc" -eq 0 ] || fail "exit code $rc without a display"
        grep -q "weihnachtsflug: cannot open a window: no display" "$work/out" ||
            fail "no message on standard error"
        ;;
    *)
        fail "unknown case"
        ;;
esac
echo "ok ($case_name)"
