#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The web page's tests in the three browser engines of Debian: Chromium,
# Firefox (firefox-esr, over WebDriver BiDi) and WebKit (WebKitGTK's
# WebDriver and MiniBrowser, in a private Xvfb), and on a phone in Chromium's
# emulation; in two steps that ctest runs as the fixture web.page-built and
# the tests web.page.<engine> and web.phone (tests/web/CMakeLists.txt):
#   scripts/test-web.sh build
#       builds the page (the `web` preset into build-web/) and installs
#       puppeteer-core, Lighthouse and axe-core from tests/web/package-lock.json;
#   scripts/test-web.sh run ENGINE WEB-REFERENCE
#       runs tests/web/page_test.mjs in ENGINE (chromium, firefox, webkit or
#       phone) against the page served on 127.0.0.1 and the single file
#       opened from disk; WEB-REFERENCE plays the same game natively, writes
#       its export and compares the canvas with its frames. The screenshots
#       go to screens/ beside WEB-REFERENCE. WF_PAGE_SCENARIOS, a regular
#       expression, runs only the scenarios it matches (WF_PAGE_SCENARIOS='^an app$');
#   scripts/test-web.sh audit
#       runs tests/web/audit_test.mjs: Lighthouse and axe-core on the served
#       page in Chromium, in the desktop view and on a phone (web.audit).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
case "${1:-}" in
    build)
        scripts/configure-web.sh
        cmake --build --preset web
        scripts/puppeteer.sh
        ;;
    run)
        engine=${2:?the engine: chromium, firefox, webkit or phone}
        reference=$(realpath "${3:?the web_reference program}")
        [ -x "$reference" ] || { echo "$0: $reference is missing" >&2; exit 2; }
        # Christmas Eve 2023, 0:00 UTC: the deal both sides play.
        seconds=1703376000
        scratch=$(mktemp -d "${TMPDIR:-/tmp}/wf-web-test.XXXXXX")
        trap 'rm -rf "$scratch"' EXIT
        mkdir "$scratch/reference"
        "$reference" "$seconds" "$scratch/reference" >/dev/null
        # WebKitGTK has no headless mode: its browser gets a display of its
        # own, with a window manager that gives the window it opens the
        # focus, as on a desktop (without one, a window may not have it, and
        # the page then shows no focus).
        display=()
        if [ "$engine" = webkit ]; then
            display=(scripts/with-xvfb.sh)
            export WF_XVFB_SCREEN=1600x1200x24 WF_WINDOW_MANAGER=openbox
        fi
        if ! "${display[@]}" node tests/web/page_test.mjs "$engine" build-web/web \
                build-web/weihnachtsflug.html "$scratch/reference" "$seconds" "$scratch" \
                "$reference" "$(dirname "$reference")/screens"; then
            trap - EXIT
            echo "$0: failed; the frames are kept in $scratch" >&2
            exit 1
        fi
        ;;
    audit)
        node tests/web/audit_test.mjs build-web/web
        ;;
    *)
        echo "usage: $0 build | run ENGINE WEB-REFERENCE | audit" >&2
        exit 2
        ;;
esac
