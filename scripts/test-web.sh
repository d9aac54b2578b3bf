#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The web page's tests in Debian's Chromium: builds the page (the libraries of
# scripts/deps-web.sh, once, then the `web` preset into build-web/), draws the
# reference frames natively with web_reference from the native build, installs
# puppeteer-core from tests/web/package-lock.json and runs tests/web/page_test.mjs
# against the page served on 127.0.0.1 and the single file opened from disk.
# Usage: scripts/test-web.sh [NATIVE-BUILD-DIR]   (default build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
native=$(realpath "${1:-$root/build}")
reference=$native/tests/web/web_reference
[ -x "$reference" ] || { echo "$0: $reference is missing (build the release preset)" >&2; exit 2; }
# Christmas Eve 2023, 0:00 UTC: the deal both sides play.
seconds=1703376000

cd "$root"
scripts/configure-web.sh
cmake --build --preset web

scripts/puppeteer.sh

scratch=$(mktemp -d "${TMPDIR:-/tmp}/wf-web-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/reference"
"$reference" "$seconds" "$scratch/reference" >/dev/null
if ! node tests/web/page_test.mjs build-web/web build-web/weihnachtsflug.html \
        "$scratch/reference" "$seconds" "$scratch"; then
    trap - EXIT
    echo "$0: failed; the frames are kept in $scratch" >&2
    exit 1
fi
