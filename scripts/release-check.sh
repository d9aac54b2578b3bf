#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release twice from the same tree, in two copies of it at
# different paths and at different times, and compares every artifact byte
# for byte (make release-check). A difference names the artifact and
# diffoscope shows where it lies. Takes about twice a cold make release.
# The copies are the tree's tracked files as they are now (changes not yet
# committed included), dated by the last commit.
# Usage: scripts/release-check.sh [SCRATCH-DIR]   (kept on failure)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh release
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH

scratch=${1:-$(mktemp -d "${TMPDIR:-/tmp}/wf-release-check.XXXXXX")}
mkdir -p "$scratch"
# Two folders of different names and depths.
copies=("$scratch/one/weihnachtsflug" "$scratch/two/another/folder/wf")
for copy in "${copies[@]}"; do
    rm -rf "$copy"
    mkdir -p "$copy"
    git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$copy"
done

times=()
for i in 0 1; do
    started=$SECONDS
    # The second build's files are written later, some minutes after the
    # first's, and under another mask; its SDL2 for Windows is built afresh
    # in a cache folder of its own, as under another home folder: none of
    # it may show.
    cache=()
    [ "$i" = 1 ] && cache=(WF_CACHE="$scratch/two/cache")
    (umask "$([ "$i" = 0 ] && echo 022 || echo 002)" &&
        env "${cache[@]}" "${copies[$i]}/scripts/release.sh" "$scratch/dist$i") \
        >"$scratch/build$i.log" 2>&1 ||
        { tail -n 30 "$scratch/build$i.log" >&2; echo "FAIL: build $i (log: $scratch/build$i.log)" >&2; exit 1; }
    times+=($((SECONDS - started)))
done

failed=0
for file in "$scratch"/dist0/*; do
    name=$(basename "$file")
    if [ ! -f "$scratch/dist1/$name" ]; then
        echo "DIFFERENT: $name is missing from the second build"
        failed=1
    elif cmp -s "$file" "$scratch/dist1/$name"; then
        echo "same:      $name ($(stat -c %s "$file") bytes)"
    else
        echo "DIFFERENT: $name"
        failed=1
        if command -v diffoscope >/dev/null; then
            diffoscope --text "$scratch/$name.diff" "$file" "$scratch/dist1/$name" >/dev/null 2>&1 || true
            head -n 60 "$scratch/$name.diff" | sed 's/^/  /'
            echo "  (all of it: $scratch/$name.diff)"
        fi
    fi
done
[ "$(ls "$scratch/dist0")" = "$(ls "$scratch/dist1")" ] ||
    { echo "DIFFERENT: the lists of artifacts"; failed=1; }
echo "builds: ${times[0]} s and ${times[1]} s"
if [ $failed -ne 0 ]; then
    echo "FAIL: the two builds differ; kept in $scratch" >&2
    exit 1
fi
rm -rf "$scratch"
echo "ok: every artifact is the same in both builds"
