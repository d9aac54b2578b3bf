#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The web page's tests in Debian's Chromium, in two steps that ctest runs as
# the fixture web.page-built and the test web.page (tests/web/CMakeLists.txt):
#   scripts/test-web.sh build
#       builds the page (the `web` preset into build-web/) and installs
#       puppeteer-core from tests/web/package-lock.json;
#   scripts/test-web.sh run WEB-REFERENCE
#       runs tests/web/page_test.mjs against the page served on 127.0.0.1
#       and the single file opened from disk; WEB-REFERENCE plays the same
#       game natively, writes its export and compares the canvas with its
#       frames.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
case "${1:-}" in
    build)
        # Emscripten on Debian's own Python (see scripts/configure-web.sh).
        [ -x /usr/bin/python3 ] && export EMSDK_PYTHON=/usr/bin/python3
        scripts/configure-web.sh
        cmake --build --preset web
        scripts/puppeteer.sh
        ;;
    run)
        reference=$(realpath "${2:?the web_reference program}")
        [ -x "$reference" ] || { echo "$0: $reference is missing" >&2; exit 2; }
        # Christmas Eve 2023, 0:00 UTC: the deal both sides play.
        seconds=1703376000
        scratch=$(mktemp -d "${TMPDIR:-/tmp}/wf-web-test.XXXXXX")
        trap 'rm -rf "$scratch"' EXIT
        mkdir "$scratch/reference"
        "$reference" "$seconds" "$scratch/reference" >/dev/null
        if ! node tests/web/page_test.mjs build-web/web build-web/weihnachtsflug.html \
                "$scratch/reference" "$seconds" "$scratch" "$reference"; then
            trap - EXIT
            echo "$0: failed; the frames are kept in $scratch" >&2
            exit 1
        fi
        ;;
    *)
        echo "usage: $0 build | run WEB-REFERENCE" >&2
        exit 2
        ;;
esac
