#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from a release build with CPack and checks it as
# Debian would: lintian, the desktop entry, the AppStream metadata, the manual
# page, the icons, the files it holds, and the program started from the
# unpacked package in a private X server. Also checks a plain installation
# with a prefix and DESTDIR.
# Runs under scripts/with-xvfb.sh.
# Usage: package_test.sh BUILD-DIR SOURCE-DIR WINDOW-TEST
#   WINDOW-TEST is tests/desktop/window_test, which plays the program.
set -euo pipefail
build=$1
source_dir=$2
window_test=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -s "$work/out" ] && sed "s/^/  game: /" "$work/out" >&2
    exit 1
}

app_id=org.weihnachtsflug.Weihnachtsflug
icon_sizes="16 24 32 48 64 128 256"

# The package, built into the scratch folder.
cpack --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/deb/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "not one package: ${debs[*]}"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
[ "$(basename "$deb")" = "weihnachtsflug_${version}_$(dpkg --print-architecture).deb" ] ||
    fail "package file name $(basename "$deb")"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
dpkg-deb -f "$deb" Package Version Section Priority Maintainer Depends Recommends Installed-Size

# The control fields.
[ "$(dpkg-deb -f "$deb" Package)" = weihnachtsflug ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libsdl2-2.0-0; do
    [[ ", $depends," == *", $lib ("* ]] || fail "Depends lacks a versioned $lib: $depends"
done
# The text comes from the game's own glyphs: no font library, no font.
for lib in libsdl2-ttf libfreetype libharfbuzz fonts-; do
    [[ $depends != *"$lib"* ]] || fail "Depends names $lib: $depends"
done
[[ $(dpkg-deb -f "$deb" Recommends) == *libdecor-0-plugin-1-cairo* ]] || fail "Recommends"
[ -n "$(dpkg-deb -f "$deb" Description | sed -n 2p)" ] || fail "no long description"

# Lintian: no error and no warning; the rest is shown.
rc=0
lintian --fail-on error,warning --display-info --pedantic "$deb" >"$work/lintian" 2>&1 || rc=$?
grep -v "running with root privileges" "$work/lintian" >"$work/tags" || true
if [ -s "$work/tags" ]; then sed 's/^/lintian: /' "$work/tags"; else echo "lintian: no tags"; fi
[ "$rc" -eq 0 ] || fail "lintian reports errors or warnings (exit code $rc)"

# The files the package holds, and nothing else.
root=$work/root
dpkg-deb -x "$deb" "$root"
expected() {
    echo usr/games/weihnachtsflug
    echo "usr/share/applications/$app_id.desktop"
    echo usr/share/doc/weihnachtsflug/changelog.gz
    echo usr/share/doc/weihnachtsflug/copyright
    for s in $icon_sizes; do echo "usr/share/icons/hicolor/${s}x$s/apps/$app_id.png"; done
    echo usr/share/man/man6/weihnachtsflug.6.gz
    echo "usr/share/metainfo/$app_id.metainfo.xml"
}
(cd "$root" && find . ! -type d | sed 's|^\./||' | sort) >"$work/files"
expected | sort >"$work/expected"
diff -u "$work/expected" "$work/files" >&2 || fail "the package's files differ from the list"
file -b "$root/usr/games/weihnachtsflug" | grep -qE '^ELF .*executable.*, stripped$' ||
    fail "the program is not a stripped executable: $(file -b "$root/usr/games/weihnachtsflug")"

# The desktop entry: valid, starting the packaged program, naming the icons.
desktop=$root/usr/share/applications/$app_id.desktop
desktop-file-validate "$desktop" >"$work/dfv" 2>&1 || true
[ ! -s "$work/dfv" ] || fail "desktop-file-validate: $(cat "$work/dfv")"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = /usr/games/weihnachtsflug ] || fail "Exec=$(entry Exec)"
[ "$(entry Icon)" = "$app_id" ] || fail "Icon=$(entry Icon)"
[[ $(entry Categories) == "Game;"?*";" ]] || fail "Categories=$(entry Categories)"
for key in 'Name\[de\]' 'Comment' 'Comment\[de\]' 'Keywords' 'Keywords\[de\]'; do
    [ -n "$(entry "$key")" ] || fail "no $key in the desktop entry"
done

# The metadata: valid without a network (nothing but pedantic hints), and
# pointing at this package's desktop entry, program and screenshots.
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net --strict --explain "$metainfo" >"$work/asv" 2>&1 ||
    { cat "$work/asv" >&2; fail "appstreamcli validate"; }
sed 's/^/appstream: /' "$work/asv"
xml() { grep -o "<$1[^>]*>[^<]*</$1>" "$metainfo" | sed 's/<[^>]*>//g'; }
[ "$(xml launchable)" = "$app_id.desktop" ] || fail "launchable $(xml launchable)"
[ "$(xml binary)" = weihnachtsflug ] || fail "provides/binary $(xml binary)"
[ "$(xml developer_name)" = "Tovald Brennhag" ] || fail "developer $(xml developer_name)"
grep -q "<release version=\"$version\"" "$metainfo" || fail "no release entry for $version"
grep -q '<content_rating type="oars-1.1">' "$metainfo" || fail "no content rating"
# Each screenshot is one of the README's pictures, at its stated size.
for shot in approach pairs; do
    line=$(grep -o "<image [^>]*>[^<]*/$shot.png</image>" "$metainfo") ||
        fail "no screenshot $shot.png"
    size=$(identify -format '%wx%h' "$source_dir/docs/$shot.png")
    [[ $line == *"width=\"${size%x*}\" height=\"${size#*x}\""* ]] ||
        fail "screenshot $shot.png is $size, the metadata says: $line"
done

# The manual page renders without a warning, with its sections.
man_page=$root/usr/share/man/man6/weihnachtsflug.6.gz
LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$man_page" \
    >/dev/null 2>"$work/man.err" || fail "man failed: $(cat "$work/man.err")"
[ ! -s "$work/man.err" ] || fail "man warns: $(cat "$work/man.err")"
MANWIDTH=80 man -l "$man_page" 2>/dev/null >"$work/man.txt"
for section in NAME SYNOPSIS DESCRIPTION KEYS FILES "EXIT STATUS"; do
    grep -q "^$section" "$work/man.txt" || fail "the manual page has no $section"
done
grep -q "string.txt" "$work/man.txt" || fail "the manual page does not name string.txt"

# Copyright and changelog: the licences, and the package's version.
copyright=$root/usr/share/doc/weihnachtsflug/copyright
grep -q '^License: Expat$' "$copyright" || fail "copyright lacks the Expat licence"
grep -q 'Liberation' "$copyright" || fail "copyright lacks the fonts' licence"
zcat "$root/usr/share/doc/weihnachtsflug/changelog.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
    fail "the changelog's version is not $version"
# The program carries glyphs, no font (a font's names are UTF-16 strings), and
# they are drawn from the fonts whose version the copyright file licenses (the
# glyph test checks that the committed glyphs are this machine's fonts').
if strings -el "$root/usr/games/weihnachtsflug" | grep -q 'Liberation'; then
    fail "the program carries a font"
fi
fonts=$(dpkg-query -W -f '${Version}' fonts-liberation | sed 's/^[0-9]*://; s/-[^-]*$//')
shipped=$(grep -oE 'Liberation fonts [0-9.]+' "$copyright" | head -n1 | awk '{print $3}')
[ -n "$shipped" ] && [ "$fonts" = "$shipped" ] ||
    fail "the glyphs are drawn from fonts $fonts, the copyright file licenses $shipped"

# The icons: PNGs of their size, clear in the corners, opaque somewhere.
for s in $icon_sizes; do
    icon=$root/usr/share/icons/hicolor/${s}x$s/apps/$app_id.png
    info=$(identify -format '%m %wx%h %A' "$icon")
    [[ $info == "PNG ${s}x$s "[BT]* ]] || fail "icon ${s}x$s is '$info'"
    corners=$(convert "$icon" -alpha extract -format \
        '%[fx:p{0,0}] %[fx:p{w-1,0}] %[fx:p{0,h-1}] %[fx:p{w-1,h-1}]' info:)
    [ "$corners" = "0 0 0 0" ] || fail "icon ${s}x$s: corner opacities $corners"
    [ "$(convert "$icon" -alpha extract -format '%[fx:maxima]' info:)" = 1 ] ||
        fail "icon ${s}x$s has no opaque pixel"
done

# A plain installation below a prefix, into DESTDIR: the licence files come
# along, and the desktop entry names the program where it will be.
DESTDIR=$work/destdir cmake --install "$build" --prefix /opt/wf >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install"; }
for f in games/weihnachtsflug "share/applications/$app_id.desktop" \
    share/doc/weihnachtsflug/LICENSE share/doc/weihnachtsflug/Liberation-Fonts.txt \
    share/doc/weihnachtsflug/GPL-2.0-only.txt; do
    [ -f "$work/destdir/opt/wf/$f" ] || fail "the installation lacks /opt/wf/$f"
done
grep -qx "Exec=/opt/wf/games/weihnachtsflug" "$work/destdir/opt/wf/share/applications/$app_id.desktop" ||
    fail "the installed desktop entry does not start /opt/wf/games/weihnachtsflug"

# The unpacked program plays as the build's does (the window tests' case
# box-intro-close): the introduction box, then its window, both closed by their
# close buttons, exit code 0; and its windows' class is the desktop entry's.
WF_WM_CLASS=$(entry StartupWMClass) "$window_test" box-intro-close "$root/usr/games/weihnachtsflug" \
    "$work/pictures" || fail "the unpacked program (pictures kept in $work/pictures)"
echo "ok: $(basename "$deb")"
