#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Keys lost on the German layout: types random keys (the symbols, the two dead
# keys, the Compose key and AltGr, as a player of the pairs types them) into
# the SDL platform's own window (bench/key_count) on a bare X server and under
# Weston, and prints how many key presses it typed, how many reached the
# window's key reader, and the keys lost per 1,000.
# Usage: scripts/bench-keys.sh BUILD-DIR [KEYS]   (KEYS: 1000 by default)
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 BUILD-DIR [KEYS]" >&2; exit 2; }
build=$(cd "$1" && pwd)
count=${2:-1000}
scripts=$(cd "$(dirname "$0")" && pwd)
export WF_KEYBOARD_LAYOUT=de WF_KEYBOARD_OPTIONS=compose:menu

# The keys, the same for every desktop: RANDOM seeded.
RANDOM=7
keys=(1 2 3 4 5 6 7 8 9 a b c d e f g h i j k l m n o p q r s t u v w
      dead_circumflex dead_acute Multi_key ISO_Level3_Shift)
typed=()
for _ in $(seq "$count"); do
    typed+=("${keys[RANDOM % ${#keys[@]}]}")
done
list=$(mktemp)
trap 'rm -f "$list"' EXIT
printf '%s\n' "${typed[@]}" >"$list"

# Runs in the desktop: the counting window, the keys once it has the
# keyboard, each on the key that types it without a modifier, as the window
# tests type them (xdotool would pick AltGr+ä for a dead ^).
cat >"$list.run" <<'EOT'
#!/usr/bin/env bash
set -euo pipefail
out=$(mktemp)
"$1" >"$out" &
counter=$!
sleep 2  # the window shown and, under Weston, given the keyboard
if [ -z "${WAYLAND_DISPLAY:-}" ]; then
    xdotool search --sync --name '^Tasten$' windowfocus --sync
fi
"$3" type "$2"
wait "$counter"
cat "$out"
rm -f "$out"
EOT
chmod +x "$list.run"
trap 'rm -f "$list" "$list.run"' EXIT

printf '%-10s %8s %8s %14s\n' desktop typed reached "lost per 1000"
for desktop in x11 wayland; do
    if [ "$desktop" = x11 ]; then
        got=$("$scripts/with-xvfb.sh" "$list.run" "$build/bench/key_count" "$list" "$build/tests/desktop/window_tool" 2>/dev/null | tail -n1)
    else
        got=$("$scripts/with-weston.sh" "$list.run" "$build/bench/key_count" "$list" "$build/tests/desktop/window_tool" 2>/dev/null | tail -n1)
    fi
    printf '%-10s %8d %8d %14d\n' "$desktop" "$count" "$got" $(( (count - got) * 1000 / count ))
done
