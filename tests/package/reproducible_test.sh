#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The release's archives hold nothing of when, where or by whom they were
# made: the Debian package made twice from one build, the second time later
# with its files touched, is the same bytes, every time in it the release's
# (SOURCE_DATE_EPOCH; CPack takes the modes of the package's members from the
# umask, which scripts/release.sh sets); and so is a zip of
# packaging/make_zip.py (the Windows zip's and the web page's), also under
# another umask. On a
# difference diffoscope, where installed, shows it. The whole release built
# twice is compared by make release-check.
# Usage: reproducible_test.sh BUILD-DIR SOURCE-DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BUILD-DIR SOURCE-DIR" >&2; exit 2; }
build=$1 source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export SOURCE_DATE_EPOCH=1797033600 TZ=UTC  # 2026-12-12 00:00 UTC

# same NAME A B: the two builds of NAME are the same bytes, or diffoscope shows where not.
same() {
    cmp -s "$2" "$3" && return
    command -v diffoscope >/dev/null && diffoscope --text - "$2" "$3" | head -n 80 >&2
    fail "$1 differs between two builds"
}

# The Debian package.
cpack --config "$build/CPackConfig.cmake" -B "$work/one" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
sleep 1
touch "$build/weihnachtsflug" "$build"/packaging/*.gz "$build"/packaging/*.xml
cpack --config "$build/CPackConfig.cmake" -B "$work/two" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
one=("$work"/one/*.deb) two=("$work"/two/*.deb)
same "$(basename "${one[0]}")" "${one[0]}" "${two[0]}"
times=$(dpkg-deb --fsys-tarfile "${one[0]}" | tar -tv --full-time | awk '{print $4 "T" $5}' | sort -u)
[ "$times" = 2026-12-12T00:00:00 ] || fail "the package's files carry the times $(echo $times)"
echo "ok: $(basename "${one[0]}") twice the same, its files of 2026-12-12 00:00 UTC"

# The zips: the same files written in another order, at other times, under
# another umask, give the same zip.
zip_of() {
    local dir=$work/$1
    mkdir -p "$dir/sub"
    if [ "$1" = a ]; then
        printf 'game' >"$dir/game.exe"; printf 'read me' >"$dir/README.txt"; printf 'x' >"$dir/sub/b.txt"
    else
        sleep 1
        (umask 077 && printf 'x' >"$dir/sub/b.txt" && printf 'read me' >"$dir/README.txt" &&
            printf 'game' >"$dir/game.exe")
    fi
    python3 "$source_dir/packaging/make_zip.py" "$work/$1.zip" "$dir" top
}
zip_of a
zip_of b
same "a zip" "$work/a.zip" "$work/b.zip"
listing=$(zipinfo "$work/a.zip" | sed -n '/^[-d]/p' | awk '{print $1, $7, $8, $9}')
expected="drwxr-xr-x 26-Dec-12 00:00 top/
-rw-r--r-- 26-Dec-12 00:00 top/README.txt
-rwxr-xr-x 26-Dec-12 00:00 top/game.exe
drwxr-xr-x 26-Dec-12 00:00 top/sub/
-rw-r--r-- 26-Dec-12 00:00 top/sub/b.txt"
[ "$listing" = "$expected" ] || fail "the zip holds: $listing"
[ "$(zipinfo -v "$work/a.zip" | grep -c 'length of extra field: *0 bytes')" -eq 5 ] ||
    fail "a zip's entries carry extra fields"
echo "ok: a zip twice the same, sorted, of the release's time, without extra fields"
