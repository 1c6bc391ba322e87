#!/usr/bin/env bash
# Makes the Windows release in build/package/: Quorvel-<version>-win64.zip,
# holding quorvel.exe and quorvel-engine.exe, the Qt and compiler runtime
# DLLs with Qt's plugins in their usual folders, the shipped resources, and in
# licences/ the third-party notices and licence texts of everything built in
# with where its sources can be had; and Quorvel-<version>-win64-setup.exe,
# a per-user installer of the same folder (packaging/windows/quorvel.nsi).
# Qt, giflib and libjpeg-turbo for Windows come from the cache (built first
# when missing). Each package is written aside and renamed into place only
# when whole.
set -euo pipefail
cd "$(dirname "$0")/.."
# The resources have Chinese file names: the archiver and makensis must read
# them as UTF-8, whatever the caller's locale.
export LC_ALL=C.UTF-8
scripts/install-deps.sh test
jobs=$(nproc)
version=$(sed -nE 's/^project\(Quorvel VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
name="Quorvel-$version-win64"
stage="build/package/$name"

scripts/configure-windows.sh build/windows
cmake --build build/windows -j "$jobs" --target quorvel quorvel-engine quorvel_resources quorvel_windows_runtime
rm -rf "$stage"
cmake --install build/windows --prefix "$stage"

# Every DLL the programs and plugins import must be in the package or be part
# of Windows itself.
missing=$(scripts/windows-imports.sh "$stage")
if [ -n "$missing" ]; then
    echo "Missing from the package: $missing" >&2
    exit 1
fi

deps=$(scripts/build-windows-deps.sh | tail -n 1)
scripts/windows-licences.sh "$deps" "$stage/licences"

(cd build/package && rm -f "$name.zip.partial" && cmake -E tar cf "$name.zip.partial" --format=zip "$name" &&
    mv "$name.zip.partial" "$name.zip")
echo "Wrote build/package/$name.zip"

lists=build/package/nsis
rm -rf "$lists"
scripts/nsis-file-lists.sh "$stage" "$lists"
IFS=. read -r -a numbers <<<"$version.0.0.0"
setup="build/package/$name-setup.exe"
rm -f "$setup.partial"
makensis -V2 -INPUTCHARSET UTF8 \
    -DVERSION="$version" -DVI_VERSION="${numbers[0]}.${numbers[1]}.${numbers[2]}.${numbers[3]}" \
    -DSTAGE="$(realpath "$stage")" -DLISTS="$(realpath "$lists")" -DOUTFILE="$(realpath -m "$setup.partial")" \
    -DSIZE_KB="$(du -sk "$stage" | cut -f1)" packaging/windows/quorvel.nsi
mv "$setup.partial" "$setup"
echo "Wrote $setup"
