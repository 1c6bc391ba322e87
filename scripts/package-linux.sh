#!/usr/bin/env bash
# Makes the Debian package build/package/quorvel_<version>_<arch>.deb with
# dpkg-buildpackage and debhelper (packaging/debian/): debhelper strips the
# programs, builds with Debian's hardening flags, computes the dependencies
# from the shared libraries (dpkg-shlibdeps) and lays out the documentation
# as Debian's policy asks. The version is the project's CMake version.
#
# The package is built from a copy of the project's files in build/deb/, as
# dpkg-buildpackage writes its results beside the source folder; the build
# folder inside that copy is kept, so a second run only rebuilds what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
version=$(sed -nE 's/^project\(Quorvel VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
released=$(sed -nE 's/^set\(QUORVEL_RELEASE_DATE ([0-9-]+)\)/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
source="build/deb/quorvel-$version"
deb="quorvel_${version}_$arch.deb"

# The project's files as git knows them, edits not yet committed included;
# a copy without git (an unpacked source archive) takes everything but build/.
mkdir -p "$source"
find "$source" -mindepth 1 -maxdepth 1 ! -name build-deb -exec rm -rf {} +
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard | grep -zv '^build/' |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
        tar --null -T - -cf - | tar -xf - -C "$source"
else
    tar --exclude=./build -cf - . | tar -xf - -C "$source"
fi
cp -r packaging/debian "$source/debian"

maintainer=$(sed -n 's/^Maintainer: //p' packaging/debian/control)
cat >"$source/debian/changelog" <<CHANGELOG
quorvel ($version) unstable; urgency=medium

  * Quorvel $version.

 -- $maintainer  $(LC_ALL=C date -u -R -d "$released 12:00")
CHANGELOG

rm -f build/deb/*.deb build/deb/*.ddeb build/deb/*.buildinfo build/deb/*.changes
(cd "$source" && DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }nocheck noddebs parallel=$(nproc)" \
    dpkg-buildpackage -b -nc -us -uc >&2)

mkdir -p build/package
mv "build/deb/$deb" "build/package/$deb.partial"
mv "build/package/$deb.partial" "build/package/$deb"
echo "Wrote build/package/$deb"
