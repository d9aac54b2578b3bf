#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages that building, running and testing the game need.
# Usage: scripts/install-deps.sh [run|test|windows|web|release]
#   run      build and run the game
#   test     everything the tests need, the Windows and web builds' included
#   windows  cross-building for Windows (scripts/deps-windows.sh) and running under wine
#   web      building for the web with Emscripten
#   release  every artifact of make release, and the comparison of two release builds
# Only missing packages are installed; when all are present it does nothing.
set -euo pipefail

# libwayland-dev: the window takes a closed message box off a Wayland desktop
# itself (platform/sdl/wayland_keys.h). The game draws its text from its own glyphs;
# the glyph program draws them from the Liberation fonts with FreeType and
# HarfBuzz, and a test draws every text through SDL_ttf as well.
build_packages=(cmake ninja-build g++ make pkg-config libsdl2-dev libx11-dev libwayland-dev
                fonts-liberation libfreetype-dev libharfbuzz-dev libsdl2-ttf-dev
                libgtest-dev libbenchmark-dev)
# libdecor's plugin draws the window's title bar and close button on Wayland
# desktops whose compositor leaves that to the program (GNOME, Weston).
run_packages=(libdecor-0-plugin-1-cairo)
# weston: the Wayland window tests run the game under it, nested in Xvfb.
# libxtst-dev: the window tests' harness types keys through XTEST; openbox:
# they run under a real window manager too.
# x11-xkb-utils: they set the German layout (setxkbmap), as most players have
# it; ibus, fcitx5, dbus-daemon and gsettings: they run with an input method's daemon, as
# on GNOME and KDE.
test_packages=(xvfb xauth xdotool x11-utils x11-xkb-utils ibus fcitx5 dbus-daemon libglib2.0-bin imagemagick clang libclang-rt-14-dev valgrind
               clang-format shellcheck python3-pyflakes weston libxtst-dev openbox
               lintian desktop-file-utils appstream dpkg-dev file man-db  # the package and its checks
               diffoscope-minimal)  # where two builds of a package differ
# SDL2 for Windows is built from Debian's source package (dpkg-dev unpacks
# it); the Windows programs run under wine in Xvfb. The web page needs no
# library; its programs run under node.
windows_packages=(cmake ninja-build make dpkg-dev g++-mingw-w64-x86-64-posix wine64 xvfb xauth
                  python3 nsis)  # the zip (packaging/make_zip.py) and the installer
web_packages=(cmake ninja-build make emscripten nodejs python3)
# What `test` adds for the Windows and web builds; the page is tested in the
# three engines: Debian's Chromium and Firefox, driven by puppeteer-core from
# npm, and WebKitGTK through its WebDriver (its MiniBrowser runs in Xvfb).
cross_test_packages=("${windows_packages[@]}" "${web_packages[@]}" chromium firefox-esr
                     webkit2gtk-driver)
# The release builds all three; two of them are compared with diffoscope
# (its minimal build: the archives, programs and text it compares are enough).
release_packages=("${build_packages[@]}" "${windows_packages[@]}" "${web_packages[@]}" git file
                  diffoscope-minimal)

case "${1:-run}" in
    run) packages=("${build_packages[@]}" "${run_packages[@]}") ;;
    test) packages=("${build_packages[@]}" "${run_packages[@]}" "${test_packages[@]}"
                    "${cross_test_packages[@]}") ;;
    windows) packages=("${windows_packages[@]}") ;;
    web) packages=("${web_packages[@]}") ;;
    release) packages=("${release_packages[@]}") ;;
    *) echo "usage: $0 [run|test|windows|web|release]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
# npm comes with some builds of node; Debian's own node needs its npm package.
if [ "${1:-run}" = test ] && ! command -v npm >/dev/null; then
    missing+=(npm)
fi
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
        SUDO=sudo
    else
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "Install them as root with:" >&2
        echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
else
    SUDO=
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
