#!/usr/bin/env bash
# Writes the third-party notices of the Debian package to standard output:
# the package compiles in no third-party source, and its programs use shared
# libraries of Debian's own packages, whose copyright files ship with them.
# Each library its programs load directly is listed with its package.
# Usage: scripts/linux-notices.sh PACKAGE_ROOT (the unpacked package tree)
set -euo pipefail
root=$1

libraries=$(find "$root/usr/bin" -type f -exec objdump -p {} + | awk '$1 == "NEEDED" { print $2 }' | sort -u)
[ -n "$libraries" ] || { echo "No shared library found in $root/usr/bin" >&2; exit 1; }

cat <<'HEAD'
Third-party notices of the Quorvel Debian package
=================================================

This package holds Quorvel's own programs and the cursor and icon files its
build draws; no third-party source code is compiled into it. Its programs
use the shared libraries below, from Debian's own packages. Each of those
packages installs its copyright and licence texts as
/usr/share/doc/<package>/copyright.

HEAD
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for library in $libraries; do
    # The package that holds the library for the package's architecture
    # (libm.so.6 is in libc6-i386 too), without its architecture suffix.
    package=$(dpkg-query -S "*/$multiarch/$library" 2>/dev/null | head -n 1 | cut -d: -f1)
    if [ -z "$package" ]; then
        echo "No Debian package holds $library" >&2
        exit 1
    fi
    printf '  %-28s %s\n' "$library" "$package"
done
