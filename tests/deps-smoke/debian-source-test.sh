#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks how scripts/debian-source.sh derives its deb-src entries from an apt
# folder: one-line and deb822 files, options, inline keys, disabled entries and
# files. Runs no apt command.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
passed=0
failed=0

derive() { # derive APT-FOLDER: the derived list, comment lines dropped
    WF_APT_ETC=$1 WF_APT_SOURCES_ONLY=1 "$repo/scripts/debian-source.sh" "$scratch/cache" none |
        grep -v '^#'
}

check() { # check NAME EXPECTED ACTUAL
    if [ "$2" = "$3" ]; then
        passed=$((passed + 1))
    else
        echo "FAIL $1"
        diff <(echo "$2") <(echo "$3") || true
        failed=$((failed + 1))
    fi
}

# A folder with every kind of entry; only enabled deb entries come out.
etc=$scratch/etc
mkdir -p "$etc/sources.list.d"
cat >"$etc/sources.list" <<'LIST'
# deb http://commented.invalid/debian bookworm main
deb [arch=amd64 signed-by=/keys/a.gpg] http://a.invalid/debian bookworm main contrib # note
deb-src http://a.invalid/debian bookworm main
deb http://flat.invalid/repo ./
LIST
cat >"$etc/sources.list.d/b.sources" <<'DEB822'
Types: deb deb-src
URIs: http://b.invalid/debian
Suites: bookworm bookworm-updates
Components: main
Architectures: amd64
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGxyz
 -----END PGP PUBLIC KEY BLOCK-----

# switched off
Enabled: no
Types: deb
URIs: http://off.invalid/debian
Suites: bookworm
Components: main

Types: deb-src
URIs: http://sources-only.invalid/debian
Suites: bookworm
Components: main
DEB822
cat >"$etc/sources.list.d/c.list" <<'LIST'
deb http://c.invalid/debian bookworm-security main
LIST
# Files apt itself ignores by their names.
echo 'deb http://ignored.invalid/debian bookworm main' >"$etc/sources.list.d/d.list.disabled"
cp "$etc/sources.list.d/b.sources" "$etc/sources.list.d/e.sources.disabled-by-admin"

check "every kind of entry" "$(cat <<'EXPECTED'

Types: deb-src
URIs: http://a.invalid/debian
Suites: bookworm
Components: main contrib
Signed-By: /keys/a.gpg

Types: deb-src
URIs: http://flat.invalid/repo
Suites: ./

Types: deb-src
URIs: http://c.invalid/debian
Suites: bookworm-security
Components: main

Types: deb-src
URIs: http://b.invalid/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGxyz
 -----END PGP PUBLIC KEY BLOCK-----
EXPECTED
)" "$(derive "$etc")"

# Without any enabled deb entry the script stops with an error.
empty=$scratch/empty
mkdir -p "$empty/sources.list.d"
echo 'deb-src http://a.invalid/debian bookworm main' >"$empty/sources.list"
if derive "$empty" >/dev/null 2>&1; then
    check "no deb entries is an error" "exit status 1" "exit status 0"
else
    check "no deb entries is an error" "exit status 1" "exit status 1"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
