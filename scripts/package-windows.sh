#!/usr/bin/env bash
# Makes the Windows release: build/package/Quorvel-<version>-win64.zip, holding
# quorvel.exe and quorvel-engine.exe, the Qt and compiler runtime DLLs with
# Qt's plugins in their usual folders, the shipped resources, and the licence
# texts of everything built in with where its sources come from. Qt, giflib,
# libjpeg-turbo, libarchive and liblzma for Windows come from the cache (built first when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs=$(nproc)
version=$(sed -nE 's/^project\(Quorvel VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
name="Quorvel-$version-win64"
stage="build/package/$name"

scripts/configure-windows.sh build/windows
cmake --build build/windows -j "$jobs" --target quorvel quorvel-engine quorvel_resources quorvel_windows_runtime
rm -rf "$stage" "build/package/$name.zip"
cmake --install build/windows --prefix "$stage"

# Every DLL the programs and plugins import must be in the package or be part
# of Windows itself.
missing=$(scripts/windows-imports.sh "$stage")
if [ -n "$missing" ]; then
    echo "Missing from the package: $missing" >&2
    exit 1
fi

deps=$(scripts/build-windows-deps.sh | tail -n 1)
licences="$stage/licences"
mkdir -p "$licences"
IFS=';' read -r -a prefixes <<<"$deps"
for prefix in "${prefixes[@]}"; do cp -r "$prefix/share/licenses/." "$licences/"; done
mkdir -p "$licences/mingw-w64-runtime" "$licences/zlib"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$licences/mingw-w64-runtime/libstdc++-and-libgcc.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$licences/mingw-w64-runtime/winpthreads.txt"
cp /usr/share/doc/libz-mingw-w64-dev/copyright "$licences/zlib/copyright.txt"
cat >"$licences/SOURCES.txt" <<SOURCES
Where the sources of the libraries in this package come from, all of them
Debian 12 (bookworm) source packages, as built for Windows by Quorvel's
scripts/build-windows-deps.sh:

- Qt 6 base (Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and the plugins; LGPL-3.0,
  see qt6-base/): source package qt6-base $(dpkg-query -W -f='${Version}' qt6-base-dev-tools),
  with its bundled zlib, libpng, libjpeg, pcre2, harfbuzz and freetype.
- giflib (linked into quorvel.exe; MIT, see giflib/): source package giflib $(dpkg-query -W -f='${Version}' libgif-dev).
- libjpeg-turbo (linked into both programs; IJG licence and BSD-3-Clause, see
  libjpeg-turbo/): source package libjpeg-turbo $(dpkg-query -W -f='${Version}' libjpeg62-turbo-dev).
- libarchive (linked into quorvel.exe; BSD-2-Clause, see libarchive/): source package
  libarchive $(dpkg-query -W -f='${Version}' libarchive-dev).
- liblzma (linked into quorvel.exe; public domain, see xz/): source package xz-utils
  $(dpkg-query -W -f='${Version}' liblzma-dev).
- zlib (linked into both programs; zlib licence, see zlib/): source package zlib, as libz-mingw-w64 $(dpkg-query -W -f='${Version}' libz-mingw-w64-dev).
- The compiler runtime (libstdc++-6.dll, libgcc_s_seh-1.dll: GPL-3.0 with the GCC
  Runtime Library Exception; libwinpthread-1.dll: MIT/BSD, see mingw-w64-runtime/):
  source packages gcc-mingw-w64 $(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix) and mingw-w64 $(dpkg-query -W -f='${Version}' mingw-w64-common).

Qt is linked dynamically: replace the Qt DLLs beside quorvel.exe with your own
build of the same Qt version to use a modified Qt.
SOURCES

(cd build/package && cmake -E tar cf "$name.zip" --format=zip "$name")
echo "Wrote build/package/$name.zip"
