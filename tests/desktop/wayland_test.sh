#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays the real game on SDL's Wayland driver under a real compositor (Weston,
# through scripts/with-weston.sh) with xdotool, and checks what the screen
# shows, the files written and the exit code. Wayland windows are not X
# windows: the boxes and the window are found in screenshots of the screen,
# by colours only they show. Weston runs with its defaults: a closing window
# fades out, and the compositor goes on talking to it while it does.
# Usage: wayland_test.sh CASE GAME
#   CASE is play, scale2, no-window, enter-f2-in-last-pause,
#   space-held-into-box, enter-held-past-box, or box-BOX-WAY (BOX intro, landing or error; WAY
#   enter, escape, space, ok or close).
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=scripts/xwindow.sh
source "$here/../../scripts/xwindow.sh"
# shellcheck source=scripts/screen.sh
source "$here/../../scripts/screen.sh"

case_name=$1
game=$2
make_scratch

fail() {
    echo "FAIL ($case_name): $*" >&2
    [ -s "$work/out" ] && sed "s/^/  game: /" "$work/out" >&2
    echo "  Wayland display $WAYLAND_DISPLAY, game pid ${game_pid:-gone}" >&2
    exit 1
}

# Waits up to $1 seconds for the game to end and checks that its exit code is 0.
expect_exit_zero() {
    local deadline=$((SECONDS + $1)) rc=0
    while kill -0 "$game_pid" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "the game did not end within $1 s"
        sleep 0.1
    done
    wait "$game_pid" || rc=$?
    game_pid=
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    ! grep -qE "Sanitizer|runtime error" "$work/out" || fail "a sanitizer report"
}

# Fails unless the game still runs; says how it ended if it has.
game_alive() {
    kill -0 "$game_pid" 2>/dev/null && return 0
    local rc=0
    wait "$game_pid" || rc=$?
    game_pid=
    [ "$rc" -gt 128 ] && fail "the game died of signal $((rc - 128)) $*"
    fail "the game ended with exit code $rc $*"
}

# Waits up to $1 seconds (10) for the file $2 to hold something.
expect_file() {
    local deadline=$((SECONDS + $1))
    while [ ! -s "$2" ]; do
        game_alive "waiting for $2"
        [ $SECONDS -lt $deadline ] || fail "no $2 within $1 s"
        sleep 0.05
    done
}

# Moves the pointer in from outside Weston's window to ($1, $2) and clicks
# there (scripts/with-weston.sh).
click_at() {
    xdotool mousemove "$WF_WESTON_OUTSIDE" "$2" sleep 0.1 mousemove "$1" "$2" sleep 0.2 click 1
}

# Closes the message box on the screen as a player does: $1 is enter, escape,
# space, ok (a click on its OK button) or close (a click on the close button
# of its title bar). The OK button's blue frame, in the last screenshot (see
# wait_box), tells where the box is: the button sits 20 pixels from the
# client area's right edge; the client area's top is where the box's face
# colour ends above it, and libdecor's close button sits 16 pixels left of
# the right edge and 12 above the top.
close_box() {
    local button right top x
    button=$(screen_box 0078D7)
    [[ $button =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "no OK button ('$button')"
    local bw=${BASH_REMATCH[1]} bh=${BASH_REMATCH[2]} bx=${BASH_REMATCH[3]} by=${BASH_REMATCH[4]}
    case "$1" in
        enter) xdotool key Return ;;
        escape) xdotool key Escape ;;
        space) xdotool key space ;;
        ok) click_at $((bx + bw / 2)) $((by + bh / 2)) ;;
        close)
            right=$((bx + bw + 20)) top=$((by - 13))
            # The column 4 pixels inside the right edge, from the screen's top
            # down to the footer, one colour a line.
            mapfile -t column < <(convert "$work/screen.png" -crop "1x$top+$((right - 4))+0" \
                -depth 8 rgb:- | od -An -v -tx1 -w3 | tr -d ' ')
            while [ "$top" -gt 0 ] && [ "${column[top - 1]}" = f0f0f0 ]; do
                top=$((top - 1))
            done
            click_at $((right - 16)) $((top - 12))
            ;;
        *) fail "no way to close a box called '$1'" ;;
    esac
}

# Waits up to ten seconds for the window to show the tree of the pairs
# phase, the landing box gone; sets CLIENT as wait_start_scene does.
wait_pairs_scene() {
    local deadline=$((SECONDS + 10))
    while :; do
        game_alive "waiting for the tree"
        shoot_screen
        crop_client "$CLIENT" pairs
        if [ -z "$(screen_box 0078D7)" ] && [ "$(pixel 460 485)" = C0C0C0 ] &&
            [ -n "$(find_colour 008000 425x465+8+40)" ]; then
            return 0
        fi
        [ $SECONDS -lt $deadline ] || fail "no tree within 10 s"
        sleep 0.1
    done
}

# Left at once: the plane leaves the track, and every tick is an error that
# shows the star at the plane and pauses 1.5 s; each tick moves the plane,
# and with it the next error's star, by a pixel. Counting the errors by the
# star's way since the first, this types the keys $@ in the pause of the
# fifteenth error, which ends in the landing box. Each look takes only the
# left part of the client area, so that no pause goes by unseen.
type_in_last_pause() {
    wait_last_pause
    xdotool key "$@"
}

# Steers off the track and returns in the pause of the fifteenth error (see
# type_in_last_pause), for the caller's keys to follow at once.
wait_last_pause() {
    local first='' star errors=0 deadline=$((SECONDS + 40)) start_star shot=$work/left.png
    [[ $CLIENT =~ \+([0-9]+)\+([0-9]+)$ ]]
    local region="400x541+${BASH_REMATCH[1]}+${BASH_REMATCH[2]}"
    # The star at the runway's foot, which Left hides, and the star of an
    # error: the bounding box of their pale centre colour.
    star_box() {
        import -window root -crop "$region" +repage "$shot"
        convert "$shot" -fill black +opaque "#FFFF7F" -format '%@' info: 2>/dev/null |
            grep -v '^0x0'
    }
    start_star=$(star_box)
    xdotool key Left
    while [ "$errors" -lt 15 ]; do
        [ $SECONDS -lt $deadline ] || fail "only $errors errors within 40 s"
        game_alive "during the flight"
        star=$(star_box || true)
        # The game hides the runway before it opens the landing box.
        [ "$(convert "$shot" -crop 1x1+100+92 -depth 8 rgb:- | od -An -tx1 | tr -d ' \n')" = ff0000 ] ||
            fail "the flight ended after $errors errors seen"
        [ -n "$star" ] && [ "$star" != "$start_star" ] || continue
        [ -n "$first" ] || first=$star
        [[ $first =~ \+([0-9]+)\+([0-9]+)$ ]]
        local x1=${BASH_REMATCH[1]} y1=${BASH_REMATCH[2]}
        [[ $star =~ \+([0-9]+)\+([0-9]+)$ ]]
        local dx=$((BASH_REMATCH[1] - x1)) dy=$((BASH_REMATCH[2] - y1))
        errors=$((1 + ${dx#-} + ${dy#-}))
    done
}

case "$case_name" in
    box-*-*)
        # Each message box closed each way a player closes it, under a
        # compositor that animates closing windows: the game lives on, and
        # its window has the keyboard again.
        which=${case_name#box-} && which=${which%-*}
        how=${case_name##*-}
        file=$work/cwd/string.txt
        start_game "$game"
        wait_box
        if [ "$which" = intro ]; then close_box "$how"; else xdotool key Return; fi
        wait_box_gone
        wait_start_scene start
        case "$which" in
            intro) keys=(F3) ;;
            landing)
                # Left: off the track, fifteen errors, then the landing box.
                xdotool key Left
                wait_box 45
                close_box "$how"
                wait_pairs_scene
                keys=(F3)
                ;;
            error)
                # F3 cannot write string.txt where a folder of that name is
                # in the way: the error box. That F3 was a first key of the
                # two-key entry; the next key is a second one, and only the
                # F3 after it writes the file.
                mkdir "$file"
                xdotool key F3
                wait_box
                close_box "$how"
                wait_box_gone
                rmdir "$file"
                keys=(F3 F3)
                ;;
            *) fail "no box called '$which'" ;;
        esac
        # The game outlives the box's close animation...
        for _ in $(seq 10); do
            game_alive "after the $which box closed ($how)"
            sleep 0.1
        done
        # ... and the keys are its own again.
        xdotool key "${keys[@]}"
        expect_file 5 "$file"
        click_close
        expect_exit_zero 10
        ;;
    space-held-into-box)
        # Space pressed in the pause of the fifteenth error and held: the
        # landing box takes the keyboard with the key down, and the release
        # SDL makes up as the game's window loses it is not the player's, so
        # the box stays open; F2 typed meanwhile is the box's, not a help.
        # The real release comes to the box and closes it.
        start_game "$game"
        wait_box
        xdotool key Return
        wait_box_gone
        wait_start_scene start
        wait_last_pause
        xdotool keydown space
        wait_box 10
        xdotool key F2
        sleep 0.5
        shoot_screen
        [ -n "$(screen_box 0078D7)" ] || fail "the box went while the space bar was held"
        xdotool keyup space
        wait_box_gone
        wait_pairs_scene
        # A help would show the first pair's first symbol in Label2 at once.
        for _ in $(seq 10); do
            shoot_screen
            crop_client "$CLIENT" tree
            [ -z "$(find_colour FFFFFF 64x20+456+20)" ] || fail "F2 typed into the box started a help"
            sleep 0.1
        done
        click_close
        expect_exit_zero 10
        ;;
    enter-held-past-box)
        # Enter held down on the landing box closes it as it goes down and is
        # still down when the game's window gets the keyboard back: its
        # repeats there are the game's, each a key of the two-key entry, and
        # its release comes to the window. SDL's event log counts the
        # repeats; after an even count the symbol key 1 is a first key and
        # shows its symbol in Label2, after an odd count a second key, which
        # shows its symbol in Label3.
        export SDL_EVENT_LOGGING=1
        start_game "$game"
        wait_box
        xdotool key Return
        wait_box_gone
        wait_start_scene start
        xdotool key Left
        wait_box 45
        xdotool keydown Return
        wait_pairs_scene
        sleep 1  # well past the keyboard's repeat delay
        xdotool keyup Return
        # The window's number: Left went down in it.
        window=$(sed -n 's/.*SDL_KEYDOWN .*windowid=\([0-9]*\) .*repeat=false scancode=80 .*/\1/p' \
            "$work/out" | head -n1)
        [ -n "$window" ] || fail "no Left in SDL's event log"
        in_window="windowid=$window state=pressed"
        for _ in $(seq 50); do
            grep -q "SDL_KEYUP .*windowid=$window .*scancode=40 " "$work/out" && break
            sleep 0.1
        done
        grep -q "SDL_KEYUP .*windowid=$window .*scancode=40 " "$work/out" ||
            fail "the release of Enter did not come to the game's window"
        ! grep -q "SDL_KEYDOWN .*$in_window repeat=false scancode=40 " "$work/out" ||
            fail "an Enter the player did not press went to the game's window"
        repeats=$(grep -c "SDL_KEYDOWN .*$in_window repeat=true scancode=40 " "$work/out" || true)
        [ "$repeats" -gt 0 ] || fail "no repeat of the held Enter came to the game's window"
        # The labels overlap; a symbol fills only the left of its label.
        label2=48x20+456+20 label3=64x20+512+20
        if [ $((repeats % 2)) -eq 0 ]; then shows=$label2 empty=$label3; else shows=$label3 empty=$label2; fi
        xdotool key 1
        for _ in $(seq 50); do
            shoot_screen
            crop_client "$CLIENT" symbol
            [ -n "$(find_colour FFFFFF "$shows")" ] && break
            sleep 0.1
        done
        if [ -z "$(find_colour FFFFFF "$shows")" ] || [ -n "$(find_colour FFFFFF "$empty")" ]; then
            fail "after $repeats repeats of Enter the symbol of 1 is not in $shows alone"
        fi
        click_close
        expect_exit_zero 10
        ;;
    enter-f2-in-last-pause)
        # Enter and F2 typed in the pause before the landing box: the box
        # takes Enter, which closes it, and the game gets F2, which starts the
        # help replay: Label2 shows the first pair's first symbol.
        start_game "$game"
        wait_box
        xdotool key Return
        wait_box_gone
        wait_start_scene start
        type_in_last_pause Return F2
        deadline=$((SECONDS + 8))
        while :; do
            game_alive "waiting for the help replay"
            shoot_screen
            crop_client "$CLIENT" replay
            [ -n "$(find_colour FFFFFF 64x20+456+20)" ] && break
            [ $SECONDS -lt $deadline ] || fail "no help replay (no symbol in Label2) within 8 s"
            sleep 0.1
        done
        click_close
        expect_exit_zero 40
        ;;
    play)
        # The introduction shows before the window, and Enter closes it.
        start_game "$game"
        wait_box
        [ -z "$(screen_box FF0000)" ] || fail "the window showed before the introduction"
        xdotool key Return
        wait_box_gone
        wait_start_scene start
        expect start_scene
        # F3 writes the symbols of the deal.
        xdotool key F3
        file=$work/cwd/string.txt
        for _ in $(seq 100); do
            [ -s "$file" ] && break
            sleep 0.05
        done
        [ "$(wc -c <"$file")" -eq 96 ] || fail "string.txt has $(wc -c <"$file") bytes, not 96"
        [ "$(tr -d '\r' <"$file" | sort | tr -d '\n')" = 123456789ABCDEFGHIJKLMNOPQRSTUVW ] ||
            fail "string.txt does not hold the 32 symbols"
        # Space: the star goes and the plane climbs the runway.
        xdotool key space
        climbed=
        for _ in $(seq 50); do
            shoot_screen
            crop_client "$CLIENT" climb
            plane=$(find_colour $fuselage 200x400+0+0)
            if [ -n "$plane" ] && [ "$(pixel 143 437)" = 000000 ]; then climbed=yes && break; fi
            sleep 0.1
        done
        [ -n "$climbed" ] || fail "the plane did not climb"
        # Left: off the track, fifteen errors, then the landing box; Enter closes it.
        xdotool key Left
        wait_box 45
        xdotool key Return
        wait_box_gone
        shoot_screen
        crop_client "$CLIENT" pairs
        expect_pixels <<'EOF'
460 485 C0C0C0 Label4 on silver
100 92 000000 the runway is hidden
EOF
        [ -n "$(find_colour 008000 425x465+8+40)" ] || fail "no tree"
        # The keyboard is the game's again: F3 writes the file anew.
        rm "$file"
        xdotool key F3
        for _ in $(seq 100); do
            [ -s "$file" ] && break
            sleep 0.05
        done
        [ -s "$file" ] || fail "F3 after the landing box did not reach the game"
        # The close button of the window's title bar ends the game.
        click_close
        expect_exit_zero 10
        ;;
    scale2)
        # On an output scaled 200 %, every pixel of the scene is a square of
        # 2 x 2 device pixels, and the scene is the start scene.
        [ "$screen_scale" -eq 2 ] || fail "run with WF_WESTON_SCALE=2"
        start_game "$game"
        wait_box
        xdotool key Return
        wait_box_gone
        wait_start_scene scaled
        # The pointer rests over the window, and Weston draws its arrow at
        # the output's density, no part of the game's picture: the squares
        # it covers (an arrow of at most 32 x 32 at scale 2) are blanked.
        read -r px py <<<"$WF_WESTON_POINTER"
        [[ $CLIENT =~ \+([0-9]+)\+([0-9]+)$ ]]
        px=$(((px - BASH_REMATCH[1] - 8) / 2 * 2)) py=$(((py - BASH_REMATCH[2] - 8) / 2 * 2))
        convert "$work/client.png" -fill black \
            -draw "rectangle $px,$py $((px + 79)),$((py + 79))" "$work/client.png"
        convert "$work/client.png" -sample 50% "$work/half.png"
        convert "$work/half.png" -sample 200% "$work/again.png"
        differ=$(compare -metric AE "$work/client.png" "$work/again.png" null: 2>&1 || true)
        [ "$differ" = 0 ] || fail "$differ device pixels differ from their 2 x 2 square"
        WIDTH=622 HEIGHT=541
        convert "$work/half.png" -depth 8 "rgb:$work/client.rgb"
        expect start_scene
        click_close
        expect_exit_zero 10
        ;;
    no-window)
        # Told to use a driver without a screen, the game says so and ends.
        rc=0
        (cd "$work" && SDL_VIDEODRIVER=dummy timeout -k 2 10 "$game") >"$work/out" 2>&1 || rc=$?
        [ "$rc" -eq 0 ] || fail "exit code $rc with the dummy driver"
        grep -q 'cannot show a window: the video driver "dummy" has no screen' "$work/out" ||
            fail "no message for the dummy driver"
        # A compositor that does not answer: the game gives up within seconds.
        kill -STOP "$WF_WESTON_PID"
        from=$(date +%s%N)
        (cd "$work" && timeout -k 2 30 "$game") >"$work/out" 2>&1 || rc=$?
        took=$((($(date +%s%N) - from) / 1000000))
        kill -CONT "$WF_WESTON_PID"
        [ "$rc" -eq 0 ] || fail "exit code $rc with a compositor that does not answer"
        grep -q "cannot show a window: the window system did not answer within" "$work/out" ||
            fail "no message for a compositor that does not answer"
        [ "$took" -lt 8000 ] || fail "the game took $took ms to give up"
        ;;
    *)
        fail "unknown case"
        ;;
esac
echo "ok ($case_name)"
