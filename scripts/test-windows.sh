#!/usr/bin/env bash
# Cross-builds the whole Windows program (quorvel.exe, quorvel-engine.exe and
# every test program) against Qt and giflib built for Windows, and runs every
# test under Wine against the real Win32 API, in a Wine prefix of the build's
# own. The tree is an optimised build: the release package is made from it.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
jobs=$(nproc)

scripts/configure-windows.sh build/windows
cmake --build build/windows -j "$jobs"
# The console program ships without Qt: it must import none of its DLLs.
if x86_64-w64-mingw32-objdump -p build/windows/bin/quorvel-engine.exe | grep -iE 'DLL Name: Qt'; then
    echo "quorvel-engine.exe imports Qt" >&2
    exit 1
fi

source scripts/wine-environment.sh build/windows
# One server for the whole run (a server of an earlier, broken run is ended
# first), stopped on every way out, a failure included.
trap 'wineserver -k 2>/dev/null || true' EXIT
wineserver -k 2>/dev/null || true
# A new prefix is ready only once wineboot's server has finished setting it up
# and gone: tests started earlier have failed to start on a busy machine.
wineboot -i >/dev/null
wineserver -w
wineserver -p
wine cmd /c exit 0 >/dev/null
# One test at a time: the registry and the desktop are shared by every test.
ctest --test-dir build/windows --output-on-failure -j 1
wineserver -k 2>/dev/null || true

# The release itself, as a user gets it: unpacked into a fresh Wine prefix, it
# must show its splash and main window; installed by its installer, it must
# start, and uninstall leaving only the user's files.
scripts/package-windows.sh
version=$(sed -nE 's/^project\(Quorvel VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
scripts/try-windows-package.sh "build/package/Quorvel-$version-win64.zip"
scripts/try-windows-installer.sh "build/package/Quorvel-$version-win64-setup.exe" "$version"
echo "Windows build and tests under Wine took $((SECONDS - started)) s"
