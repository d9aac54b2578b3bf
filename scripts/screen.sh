# SPDX-License-Identifier: MIT
# Screenshots and their pixels, for the scripts that play the real game and
# look at the screen; sourced after scripts/xwindow.sh, whose pixel and
# find_colour read the client area cut out here. The caller defines
# fail MESSAGE (it must not return) and has a scratch folder $work
# (make_scratch). Under Wayland (scripts/with-weston.sh) the game's windows
# are no X windows: the wait_* functions at the end find them in screenshots
# of the whole screen, by colours only they show.

# A screenshot of the whole X screen as $work/screen.png; it was taken
# between SHOT_FROM and SHOT_TO (milliseconds).
shoot_screen() {
    SHOT_FROM=$(($(date +%s%N) / 1000000))
    import -window root "$work/screen.png"
    SHOT_TO=$(($(date +%s%N) / 1000000))
}

# The bounding box (WxH+X+Y) of the pixels of colour $1 (RRGGBB) in the last
# screenshot of the whole screen; empty if there are none.
screen_box() {
    convert "$work/screen.png" -fill black +opaque "#$1" "$work/mask.png"
    convert "$work/mask.png" -format %c histogram:info:- | grep -qi "#$1" || return 0
    convert "$work/mask.png" -format '%@' info:
}

# Cuts the rectangle $1 (WxH+X+Y) out of the last screenshot of the whole
# screen as the client area: client.png, and the WIDTH and HEIGHT that
# pixel() reads. $2 names a copy to keep for looking at a failure.
crop_client() {
    [[ $1 =~ ^([0-9]+)x([0-9]+)\+ ]] || fail "odd rectangle $1"
    WIDTH=${BASH_REMATCH[1]} HEIGHT=${BASH_REMATCH[2]}
    convert "$work/screen.png" -crop "$1" +repage "$work/client.png"
    convert "$work/client.png" -depth 8 "rgb:$work/client.rgb"
    [ -n "${2:-}" ] && cp "$work/client.png" "$work/$2.png"
    return 0
}

# The red of the start scene (the runway's top bar, the emblem's trunk, the
# landing block) fills this box, relative to the client area's corner: where
# it shows, so does the start scene, and it tells where the client area is.
start_scene_red="493x348+85+88"

# The output's scale under Weston (scripts/with-weston.sh), else 1.
screen_scale=${WF_WESTON_SCALE:-1}

# Fails unless the game $game_pid still runs.
game_runs() {
    [ -n "${game_pid:-}" ] && kill -0 "$game_pid" 2>/dev/null || fail "the game has ended"
}

# Waits up to $1 seconds (10) for a message box to show: its OK button's blue
# frame, 88 x 28 pixels at the output's scale.
wait_box() {
    local deadline=$((SECONDS + ${1:-10}))
    while :; do
        game_runs
        shoot_screen
        [[ $(screen_box 0078D7) == "$((88 * screen_scale))x$((28 * screen_scale))+"* ]] && return 0
        [ $SECONDS -lt $deadline ] || fail "no message box within ${1:-10} s"
        sleep 0.1
    done
}

# Waits up to ten seconds for the message box to go.
wait_box_gone() {
    local deadline=$((SECONDS + 10))
    while :; do
        shoot_screen
        [ -z "$(screen_box 0078D7)" ] && return 0
        [ $SECONDS -lt $deadline ] || fail "the message box stayed open"
        sleep 0.1
    done
}

# Waits up to ten seconds for the window to show the start scene; sets CLIENT
# to its client area on the screen (WxH+X+Y) and cuts it out of the
# screenshot ($1 names a copy to keep).
wait_start_scene() {
    local deadline=$((SECONDS + 10)) box s=$screen_scale
    [[ $start_scene_red =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]
    local w=$((BASH_REMATCH[1] * s)) h=$((BASH_REMATCH[2] * s))
    local dx=$((BASH_REMATCH[3] * s)) dy=$((BASH_REMATCH[4] * s))
    while :; do
        game_runs
        shoot_screen
        box=$(screen_box FF0000)
        if [[ $box =~ ^${w}x${h}\+([0-9]+)\+([0-9]+)$ ]]; then
            CLIENT="$((622 * s))x$((541 * s))+$((BASH_REMATCH[1] - dx))+$((BASH_REMATCH[2] - dy))"
            crop_client "$CLIENT" "${1:-}"
            return 0
        fi
        [ $SECONDS -lt $deadline ] || fail "no start scene within 10 s (red at '$box')"
        sleep 0.1
    done
}

# Clicks the close button that libdecor draws at the right end of the title
# bar over the client area $CLIENT; from outside Weston's window, so that
# Weston learns where the pointer is (scripts/with-weston.sh).
click_close() {
    [[ $CLIENT =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]
    local x=$((BASH_REMATCH[3] + BASH_REMATCH[1] - 16 * screen_scale))
    local y=$((BASH_REMATCH[4] - 12 * screen_scale))
    xdotool mousemove "$WF_WESTON_OUTSIDE" "$y" sleep 0.1 mousemove "$x" "$y" sleep 0.2 click 1
}
