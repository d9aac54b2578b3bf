#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fetches and unpacks Debian source packages with `apt-get source`, without
# touching the system's apt configuration or its package lists.
#
# Usage: scripts/debian-source.sh CACHE-DIR PACKAGE[=VERSION]...
#
# The deb-src entries are derived at run time from the machine's own `deb`
# entries (/etc/apt/sources.list and /etc/apt/sources.list.d/*.list|*.sources)
# and kept, with their own package lists, in CACHE-DIR/apt. Each package is
# unpacked (Debian patches applied) into CACHE-DIR/src/NAME_VERSION; a package
# already unpacked there is not fetched again. For every package one line
# "NAME VERSION DIR" goes to stdout; progress goes to stderr.
# Needs apt and dpkg-dev (dpkg-source unpacks).
set -euo pipefail

[ $# -ge 2 ] || { echo "usage: $0 CACHE-DIR PACKAGE[=VERSION]..." >&2; exit 2; }
command -v dpkg-source >/dev/null ||
    { echo "$0: dpkg-source missing: install dpkg-dev (scripts/install-deps.sh windows)" >&2; exit 2; }

cache=$(mkdir -p "$1" && cd "$1" && pwd)
shift
apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts.d" \
    "$cache/src"
# One run at a time per cache (the Windows and web builds may start together).
exec 9>"$cache/.lock"
flock 9

# For trying the derivation: WF_APT_ETC reads another apt folder, and
# WF_APT_SOURCES_ONLY=1 prints the derived list and stops there.
etc=${WF_APT_ETC:-/etc/apt}

# One-line format: "deb [opt=val ...] URI SUITE [COMPONENT...]" -> a deb822
# stanza of type deb-src. Only signed-by of the options matters for sources.
one_line_to_deb822() {
    awk '
        { sub(/#.*/, "") }
        $1 != "deb" { next }
        {
            signed = ""; i = 2
            if ($2 ~ /^\[/) {
                # options run up to the field that ends in "]"
                for (; i <= NF; i++) {
                    opt = $i; gsub(/[\[\]]/, "", opt)
                    if (opt ~ /^signed-by=/) { sub(/^signed-by=/, "", opt); signed = opt }
                    if ($i ~ /\]$/) { i++; break }
                }
            }
            uri = $i; suite = $(i + 1); comps = ""
            for (j = i + 2; j <= NF; j++) comps = comps (comps == "" ? "" : " ") $j
            print "Types: deb-src"
            print "URIs: " uri
            print "Suites: " suite
            if (comps != "") print "Components: " comps
            if (signed != "") print "Signed-By: " signed
            print ""
        }' "$@"
}

# deb822 format: each enabled stanza whose Types include "deb" is written again
# as "Types: deb-src"; its other fields (URIs, Suites, Components, Signed-By
# with any inline key, ...) are kept, Architectures and Enabled are dropped.
deb822_to_deb_src() {
    awk '
        function flush() {
            if (n > 0 && is_deb && enabled) {
                print "Types: deb-src"
                for (k = 1; k <= n; k++) print lines[k]
                print ""
            }
            n = 0; is_deb = 0; enabled = 1; skip = 0
        }
        BEGIN { n = 0; is_deb = 0; enabled = 1; skip = 0 }
        /^#/ { next }
        /^[ \t]*$/ { flush(); next }
        /^[ \t]/ { if (!skip) lines[++n] = $0; next }   # continuation line
        {
            field = tolower($1); sub(/:$/, "", field)
            value = $0; sub(/^[^:]*:[ \t]*/, "", value)
            skip = 0
            if (field == "types") {
                if ((" " value " ") ~ /[ \t]deb[ \t]/) is_deb = 1
                skip = 1
            } else if (field == "enabled") {
                if (tolower(value) == "no") enabled = 0
                skip = 1
            } else if (field == "architectures") {
                skip = 1
            } else {
                lines[++n] = $0
            }
        }
        END { flush() }' "$@"
}

# Derive the private sources list anew on every run (the machine's may change).
sources=$apt_dir/deb-src.sources
{
    echo "# Derived by scripts/debian-source.sh from this machine's apt sources."
    echo
    [ -f "$etc/sources.list" ] && one_line_to_deb822 "$etc/sources.list"
    for f in "$etc"/sources.list.d/*.list; do
        [ -f "$f" ] && one_line_to_deb822 "$f"
    done
    for f in "$etc"/sources.list.d/*.sources; do
        [ -f "$f" ] && deb822_to_deb_src "$f"
    done
} >"$sources.new"
if ! grep -q '^Types: deb-src' "$sources.new"; then
    echo "$0: no enabled deb entries found in $etc" >&2
    exit 1
fi
mv "$sources.new" "$sources"
if [ "${WF_APT_SOURCES_ONLY:-}" = 1 ]; then
    cat "$sources"
    exit 0
fi

# Every path apt writes to is inside the cache; the empty parts folder keeps
# the system's sources.list.d out.
apt_opts=(
    -o "Dir::Etc::SourceList=$sources"
    -o "Dir::Etc::SourceParts=$apt_dir/parts.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o "Dir::Cache::pkgcache=$apt_dir/cache/pkgcache.bin"
    -o "Dir::Cache::srcpkgcache=$apt_dir/cache/srcpkgcache.bin"
    -o "Dir::Cache::archives=$apt_dir/cache/archives"
    -o "APT::Sandbox::User=$(id -un)"
)

# Refresh the lists when they are missing or older than a day. A failing entry
# (a third-party repository without sources) is only a warning: the packages
# asked for decide below.
stamp=$apt_dir/lists/.updated
if [ -z "$(find "$stamp" -mmin -1440 2>/dev/null)" ]; then
    echo "debian-source: updating the private source lists in $apt_dir" >&2
    if apt-get "${apt_opts[@]}" -q update >&2; then
        touch "$stamp"
    else
        echo "debian-source: apt-get update reported errors (see above); going on" >&2
    fi
fi

# The newest source version apt knows for NAME (or the one asked for).
source_version() {
    local name=$1
    apt-cache "${apt_opts[@]}" showsrc "$name" 2>/dev/null |
        awk -v n="$name" '/^Package: /{p=$2} /^Version: /{ if (p == n) print $2 }' |
        sort -V | tail -n1
}

for request in "$@"; do
    name=${request%%=*}
    want=
    [ "$request" != "$name" ] && want=${request#*=}
    version=${want:-$(source_version "$name")}
    if [ -z "$version" ]; then
        echo "$0: no source package '$name' in the derived sources ($sources)" >&2
        exit 1
    fi
    dest=$cache/src/${name}_$version
    if [ ! -f "$dest/.unpacked" ]; then
        echo "debian-source: fetching $name $version" >&2
        work=$(mktemp -d "$cache/src/.fetch.XXXXXX")
        # shellcheck disable=SC2064
        trap "rm -rf '$work'" EXIT
        (cd "$work" && apt-get "${apt_opts[@]}" -q source "$name=$version" >&2)
        unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n1)
        [ -n "$unpacked" ] || { echo "$0: $name $version did not unpack" >&2; exit 1; }
        # Only the unpacked tree is kept, not the downloaded archives.
        rm -rf "$dest"
        mv "$unpacked" "$dest"
        echo "$name $version" >"$dest/.unpacked"
        rm -rf "$work"
        trap - EXIT
    fi
    echo "$name $version $dest"
done
