#!/usr/bin/env bash
# Prints the path of a minimal Debian 12 system with apt, as a tar archive,
# for trying the Debian package in a chroot. It is bootstrapped once with
# mmdebstrap from the machine's own Debian mirror (its bookworm entries in
# /etc/apt/sources.list and /etc/apt/sources.list.d) and kept in
# ~/.cache/quorvel/, named by what it was made from; it is written aside and
# renamed into place only when whole.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cache=${QUORVEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvel}
suite=bookworm
variant=apt

# The machine's Debian entries for the suite, as one-line sources.
sources() {
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk -v suite="$suite" '
            function flush() {
                if (types ~ /(^| )deb( |$)/ && uris != "")
                    for (i = 1; i <= nsuites; i++)
                        if (suites[i] ~ "^" suite "(-|$)")
                            printf "deb%s %s %s %s\n", (key != "" ? " [signed-by=" key "]" : ""), uris, suites[i], components
                types = uris = components = key = ""; nsuites = 0
            }
            /^[[:space:]]*$/ { flush(); next }
            /^#/ { next }
            /^Types:/ { sub(/^Types:[[:space:]]*/, ""); types = $0 }
            /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); uris = $0 }
            /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); nsuites = split($0, suites, /[[:space:]]+/) }
            /^Components:/ { sub(/^Components:[[:space:]]*/, ""); components = $0 }
            /^Signed-By:/ { sub(/^Signed-By:[[:space:]]*/, ""); key = $0 }
            END { flush() }' "$file"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        grep -E "^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?[^[:space:]]+[[:space:]]+$suite(-[a-z]+)?[[:space:]]" "$file" || true
    done
}

list=$(sources)
if [ -z "$list" ]; then
    echo "The machine's apt sources name no Debian $suite mirror" >&2
    exit 1
fi
key=$(printf '%s\n' "$suite" "$variant" "$list" | sha256sum | cut -c1-12)
archive="$cache/debian-$suite-$variant-$key.tar"
if [ ! -f "$archive" ]; then
    "$repo/scripts/install-deps.sh" test >&2
    mkdir -p "$cache"
    echo "Bootstrapping Debian $suite ($variant) into $archive" >&2
    rm -f "$archive.partial"
    printf '%s\n' "$list" | mmdebstrap --quiet --variant="$variant" --format=tar "$suite" "$archive.partial" - >&2
    mv "$archive.partial" "$archive"
fi
echo "$archive"
