#!/usr/bin/env bash
# Writes the licences folder of the Windows release: the licence texts of
# every library in it, THIRD-PARTY-NOTICES.txt (every notice in one readable
# file, from scripts/windows-notices.pl, which fails when a component built
# in has none) and SOURCES.txt (where each library's source can be had).
# Every cache prefix's share/licenses/<name>/ is taken, so a library added
# to the Windows build brings its notices along.
# Usage: scripts/windows-licences.sh "<prefix>;<prefix>;..." LICENCES_FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
IFS=';' read -r -a prefixes <<<"$1"
licences=$2
notices=$(scripts/build-windows-deps.sh --qt-notices | tail -n 1)
qt=
for prefix in "${prefixes[@]}"; do
    [ -f "$prefix/lib/cmake/Qt6Core/Qt6CoreConfig.cmake" ] && qt=$prefix
done
[ -n "$qt" ] || { echo "No Qt among the prefixes: $1" >&2; exit 1; }

rm -rf "$licences"
mkdir -p "$licences/mingw-w64-runtime" "$licences/zlib"
for prefix in "${prefixes[@]}"; do cp -r "$prefix/share/licenses/." "$licences/"; done
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$licences/mingw-w64-runtime/libstdc++-and-libgcc.txt"
# That file names the GPL by its place on a Debian system; its text ships here.
cp /usr/share/common-licenses/GPL-3 "$licences/mingw-w64-runtime/GPL-3.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$licences/mingw-w64-runtime/winpthreads.txt"
cp /usr/share/doc/libz-mingw-w64-dev/copyright "$licences/zlib/copyright.txt"
echo "Debian source package $(dpkg-query -W -f='${source:Package} ${source:Version}' libz-mingw-w64-dev)" \
    >"$licences/zlib/SOURCE"
echo "Debian source packages $(dpkg-query -W -f='${source:Package} ${source:Version}' g++-mingw-w64-x86-64-posix)" \
    "and $(dpkg-query -W -f='${source:Package} ${source:Version}' mingw-w64-common)" >"$licences/mingw-w64-runtime/SOURCE"

# Qt's translations, data taken as they are from Debian's package.
mkdir -p "$licences/qt6-translations"
cp /usr/share/doc/qt6-translations-l10n/copyright "$licences/qt6-translations/copyright.txt"
cp /usr/share/common-licenses/GPL-3 "$licences/qt6-translations/GPL-3.txt"
echo "Debian source package $(dpkg-query -W -f='${source:Package} ${source:Version}' qt6-translations-l10n)" \
    >"$licences/qt6-translations/SOURCE"

# The Qt built here carries fixes of our own to Debian's source: the LGPL
# asks that the changes ship with it.
mkdir -p "$licences/qt6-base/patches"
cp scripts/qt6-base-patches/*.patch "$licences/qt6-base/patches/"

# Every DLL shipped must be covered: Qt's (with its plugins) by qt6-base/,
# the compiler's runtime by mingw-w64-runtime/.
stage=$(dirname "$licences")
uncovered=$(cd "$stage" && find . -iname '*.dll' | sed 's|^\./||' |
    grep -viE '^(Qt6[A-Za-z]+\.dll|[a-z]+/q[a-z0-9]+\.dll|libstdc\+\+-6\.dll|libgcc_s_seh-1\.dll|libwinpthread-1\.dll)$' || true)
if [ -n "$uncovered" ]; then
    echo "No notice covers these DLLs of the package:" $uncovered >&2
    exit 1
fi

# Every translation shipped must be the very file qt6-translations/ covers.
stage_translations=$(cd "$stage" && find . -path './translations/*' -type f | sed 's|^\./translations/||')
for file in $stage_translations; do
    if ! cmp -s "$stage/translations/$file" "/usr/share/qt6/translations/$file"; then
        echo "translations/$file is not qt6-translations-l10n's file" >&2
        exit 1
    fi
done

perl scripts/windows-notices.pl "$qt" "$notices" "$licences" >"$licences/THIRD-PARTY-NOTICES.txt.partial"
mv "$licences/THIRD-PARTY-NOTICES.txt.partial" "$licences/THIRD-PARTY-NOTICES.txt"

{
    cat <<'HEAD'
Where the sources of the libraries in this package come from: all of them are
Debian 12 (bookworm) source packages, built for Windows by Quorvel's
scripts/build-windows-deps.sh (Qt with its own copies of the libraries named in
THIRD-PARTY-NOTICES.txt). Debian keeps every version of every source package
in its snapshot archive, at the address given for each.

HEAD
    for source in "$licences"/*/SOURCE; do
        folder=$(basename "$(dirname "$source")")
        echo "- $folder/: $(head -n 1 "$source")"
        head -n 1 "$source" | grep -oE '(package|packages|and) [^ ]+ [^ ,]+' | cut -d' ' -f2- |
            while read -r package version; do
            echo "  https://snapshot.debian.org/package/$package/$version/"
        done
    done
    cat <<'TAIL'

Qt is built from that source with the changes in qt6-base/patches/ applied.
Qt is linked dynamically: replace the Qt DLLs beside quorvel.exe with your own
build of the same Qt version to use a modified Qt.
TAIL
} >"$licences/SOURCES.txt"
