#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Windows zip in the build (its target `zip`) and looks into it:
# the game is a GUI program with its icon and version, it needs no DLL but Windows' own (it is
# linked statically), and the README and the licences are there. Leaves the
# zip unpacked in OUT-DIR/unpacked for the Wine tests.
# Usage: package_test.sh BUILD-DIR OUT-DIR NAME
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 BUILD-DIR OUT-DIR NAME" >&2; exit 2; }
build=$1 out=$2 name=$3
fail() { echo "FAIL (package): $*" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out/unpacked"
cmake --build "$build" --target zip >"$out/zip.log" 2>&1 ||
    { cat "$out/zip.log" >&2; fail "cannot make the zip"; }
zip=$build/$name.zip
[ -f "$zip" ] || fail "no $name.zip in $build"
(cd "$out/unpacked" && cmake -E tar xf "$zip")
dir=$out/unpacked/$name
[ -d "$dir" ] || fail "the zip does not unpack into the folder $name"

# Every file, and a phrase it must hold.
while IFS='|' read -r file phrase; do
    [ -f "$dir/$file" ] || fail "$file is not in the zip"
    grep -qF "$phrase" "$dir/$file" || fail "$file does not say '$phrase'"
done <<'TABLE'
README.txt|weihnachtsflug.exe
licenses/SDL2.txt|Sam Lantinga
licenses/Liberation-Fonts.txt|LIBERATION font software
licenses/GPL-2.txt|GNU GENERAL PUBLIC LICENSE
LICENSE.txt|MIT License
TABLE
# The README reads well in Notepad: Windows line ends.
[ "$(grep -c $'\r$' "$dir/README.txt")" -eq "$(wc -l <"$dir/README.txt")" ] ||
    fail "README.txt has lines not ended by CR LF"

exe=$dir/weihnachtsflug.exe
[ -f "$exe" ] || fail "weihnachtsflug.exe is not in the zip"
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "not a GUI program"
# Only Windows' own DLLs: no libstdc++, libgcc, winpthread or SDL2 DLL to ship.
system_dlls=" advapi32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll \
setupapi.dll shell32.dll user32.dll version.dll winmm.dll "
while read -r dll; do
    [[ $system_dlls == *" ${dll,,} "* ]] || fail "the game needs $dll, which Windows does not have"
done < <(sed -n 's/^\s*DLL Name: //p' <<<"$headers")
# The icon and the version, as resources. (Debug information is stripped.)
resources=$(x86_64-w64-mingw32-windres -i "$exe" -O rc 2>/dev/null) || fail "no resources"
grep -q 'RT_GROUP_ICON' <<<"$resources" || fail "no icon resource"
# The manifest: DPI-aware per monitor, made for Windows 10 and 11.
grep -q 'RT_MANIFEST' <<<"$resources" || fail "no manifest"
grep -q 'PerMonitorV2' <<<"$resources" || fail "the manifest does not declare per-monitor DPI awareness"
grep -qi 'supportedOS Id=""{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}""' <<<"$resources" ||
    fail "the manifest does not name Windows 10 and 11"
version=${name#weihnachtsflug-}
version=${version%-win64}
grep -qF "VALUE \"ProductVersion\", \"$version\"" <<<"$resources" ||
    fail "no version resource with the version $version"
! x86_64-w64-mingw32-objdump -h "$exe" | grep -q '\.debug_' || fail "debug information in the zip"
echo "ok: $(du -k "$zip" | cut -f1) KiB, $(cd "$dir" && find . -type f | sort | tr '\n' ' ')"
