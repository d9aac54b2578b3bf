#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays the real game on SDL's Wayland driver under a real compositor (Weston,
# through scripts/with-weston.sh) with xdotool, and checks what the screen
# shows, the files written and the exit code. Wayland windows are not X
# windows: the boxes and the window are found in screenshots of the screen,
# by colours only they show.
# Usage: wayland_test.sh CASE GAME
set -euo pipefail
here=$(dirname "$0")
source "$here/../../scripts/xwindow.sh"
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

case "$case_name" in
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
