#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs lanes of `make test` again and again, unattended, on builds made once,
# with load beside them, and writes a table: each case that ran, its runs, its
# failures, and each failure's first lines. For finding the cases that fail
# now and then; not part of make test.
#
# Usage: scripts/repeat-tests.sh [-n ROUNDS] [-l LANES] [-R REGEX] [-L LABEL] [-b LOAD] [-o FILE]
#   -n ROUNDS  how many times each lane runs (default 5)
#   -l LANES   release, sanitize, windows, or several, comma-separated
#              (default all three)
#   -R REGEX   only the cases whose names match (ctest -R)
#   -L LABEL   only the cases with this label (ctest -L): window, wayland, web, wine
#   -b LOAD    beside each round: "busy" (a busy loop per core, the default),
#              "lanes" (the lanes of a round side by side, as make test runs
#              them) or "none"
#   -o FILE    the table, as Markdown (default repeat-tests.md)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=5 lanes=release,sanitize,windows regex='' label='' load=busy out=repeat-tests.md
while getopts n:l:R:L:b:o: opt; do
    case $opt in
        n) rounds=$OPTARG ;;
        l) lanes=$OPTARG ;;
        R) regex=$OPTARG ;;
        L) label=$OPTARG ;;
        b) load=$OPTARG ;;
        o) out=$OPTARG ;;
        *) sed -n '2,/^set -euo/p' "$0" | sed '$d' >&2; exit 2 ;;
    esac
done
IFS=, read -r -a lanes <<<"$lanes"
case $load in busy | lanes | none) ;; *) echo "$0: unknown load '$load'" >&2; exit 2 ;; esac

cd "$root"
# The builds, once.
for lane in "${lanes[@]}"; do
    case $lane in
        release) make --no-print-directory built-release ;;
        sanitize) make --no-print-directory build-sanitize ;;
        windows) make --no-print-directory built-release windows ;;
        *) echo "$0: unknown lane '$lane'" >&2; exit 2 ;;
    esac
done

results=$(mktemp -d)
busy=()
stop_busy() {
    for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
    busy=()
}
trap 'stop_busy; rm -rf "$results"' EXIT

# One lane's cases once, their results as JUnit XML.
run_lane() {
    local lane=$1 round=$2
    local args=(--preset "$lane" --output-junit "$results/$lane-$round.xml")
    [ -n "$regex" ] && args+=(-R "$regex")
    [ -n "$label" ] && args+=(-L "$label")
    ctest "${args[@]}" >"$results/$lane-$round.log" 2>&1 || true
}

for round in $(seq "$rounds"); do
    echo "round $round of $rounds: ${lanes[*]}" >&2
    if [ "$load" = busy ]; then
        for _ in $(seq "$(nproc)"); do
            (while :; do :; done) &
            busy+=($!)
        done
    fi
    if [ "$load" = lanes ]; then
        for lane in "${lanes[@]}"; do run_lane "$lane" "$round" & done
        wait
    else
        for lane in "${lanes[@]}"; do run_lane "$lane" "$round"; done
    fi
    stop_busy
done

python3 - "$results" "$out" "$rounds" "$load" <<'EOT'
import collections, glob, os, sys
import xml.etree.ElementTree as ET
results, out, rounds, load = sys.argv[1:]
runs = collections.Counter()
failures = collections.defaultdict(list)
for path in sorted(glob.glob(os.path.join(results, '*.xml'))):
    lane = os.path.basename(path).rsplit('-', 1)[0]
    for case in ET.parse(path).getroot().iter('testcase'):
        name = (lane, case.get('name'))
        if case.find('skipped') is not None:
            continue
        runs[name] += 1
        failed = case.find('failure')
        if failed is not None or case.get('status') == 'fail':
            text = (case.findtext('system-out') or '') + (failed.get('message', '') if failed is not None else '')
            lines = [l for l in text.splitlines() if 'FAIL' in l or 'Failure' in l or 'error' in l.lower()]
            failures[name].append((lines or text.splitlines()[-3:] or ['(no message)'])[0][:300])
with open(out, 'w') as f:
    f.write(f'# Repeated runs: {rounds} rounds, load: {load}\n\n')
    f.write(f'{len(runs)} cases, {sum(runs.values())} runs, '
            f'{sum(len(v) for v in failures.values())} failures\n\n')
    f.write('| lane | case | runs | failures | messages |\n|---|---|---|---|---|\n')
    for name in sorted(runs, key=lambda n: (-len(failures[n]), n)):
        if not failures[name]:
            continue
        msgs = '<br>'.join(m.replace('|', '\\|') for m in failures[name])
        f.write(f'| {name[0]} | {name[1]} | {runs[name]} | {len(failures[name])} | {msgs} |\n')
    f.write(f'\nEvery other case passed each of its runs.\n')
print(open(out).read())
EOT
