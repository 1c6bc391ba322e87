#!/usr/bin/env bash
# Cross-builds the Qt-free targets for 64-bit Windows and runs their tests
# against the real Win32 API under Wine, in a Wine prefix of the build's own.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
started=$SECONDS

cmake -S . -B build/win -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_WARNINGS_AS_ERRORS=ON \
    -DQUORVEL_WITH_QT=OFF -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
cmake --build build/win -j "$jobs"

export WINEPREFIX="$PWD/build/win/wine-prefix"
export HOME="$PWD/build/win/wine-home"
export WINEDEBUG=-all LANG=C.UTF-8
unset DISPLAY
mkdir -p "$HOME" "$WINEPREFIX"
# One server for the whole run (a server of an earlier, broken run is ended
# first), stopped on every way out, a failure included.
trap 'wineserver -k 2>/dev/null || true' EXIT
wineserver -k 2>/dev/null || true
wineserver -p
wineboot -i >/dev/null 2>&1
wine cmd /c exit 0 >/dev/null 2>&1
# One test at a time: the registry and the desktop are shared by every test.
ctest --test-dir build/win --output-on-failure -j 1
echo "Windows tests under Wine took $((SECONDS - started)) s"
