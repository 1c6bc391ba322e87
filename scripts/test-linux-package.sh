#!/usr/bin/env bash
# Builds the Debian package and checks it: lintian reports no error, the
# desktop entry and the AppStream metadata are valid, the notices cover every
# shared library it loads, and it installs, runs and purges cleanly in a
# fresh Debian 12 chroot (scripts/try-linux-package.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
version=$(sed -nE 's/^project\(Quorvel VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
deb="build/package/quorvel_${version}_$(dpkg --print-architecture).deb"
scripts/package-linux.sh

# Errors fail; the warnings and notes that remain are printed.
lintian --fail-on error --display-info "$deb"
echo "lintian found no error in $deb"

contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"
desktop-file-validate "$contents/usr/share/applications/io.github.quorvel.Quorvel.desktop"
appstreamcli validate --no-net "$contents/usr/share/metainfo/io.github.quorvel.Quorvel.metainfo.xml"
grep -qF "<release version=\"$version\"" "$contents/usr/share/metainfo/io.github.quorvel.Quorvel.metainfo.xml" ||
    { echo "The AppStream metadata does not name version $version" >&2; exit 1; }
# The notices name the package of every library the programs load.
notices=$(zcat -f "$contents"/usr/share/doc/quorvel/THIRD-PARTY-NOTICES.txt*)
for library in $(objdump -p "$contents"/usr/bin/* | awk '$1 == "NEEDED" { print $2 }' | sort -u); do
    awk -v library="$library" '$1 == library { found = 1 } END { exit !found }' <<<"$notices" || { echo "THIRD-PARTY-NOTICES.txt does not name $library" >&2; exit 1; }
done

scripts/try-linux-package.sh "$deb"
echo "Debian package built and tried in $((SECONDS - started)) s"
