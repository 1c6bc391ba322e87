#!/usr/bin/env bash
# Configures a cross build of the Windows program in the given folder, with
# Qt, giflib, libjpeg-turbo, libspng, libwebp, libarchive, liblzma and libbz2 for Windows from the cache
# (built first when missing).
# Usage: scripts/configure-windows.sh BUILD_FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
deps=$(scripts/build-windows-deps.sh | tail -n 1)
# A tree configured against other builds of the libraries (Qt rebuilt with
# a new patch, libarchive with another compressor) keeps their paths in its
# cache, and with them their DLLs and archives: it is configured afresh.
fresh=()
if [ -f "$1/CMakeCache.txt" ] && ! grep -qxF "QUORVEL_WINDOWS_DEPS:STRING=$deps" "$1/CMakeCache.txt"; then
    fresh=(--fresh)
fi
# Programs sit at the top of the install folder, as Windows users expect, and
# share the compiler's runtime DLLs with Qt instead of linking it statically.
cmake "${fresh[@]}" -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_WARNINGS_AS_ERRORS=ON \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_EXE_LINKER_FLAGS= \
    -DQUORVEL_WINDOWS_DEPS="$deps" -DCMAKE_INSTALL_BINDIR=. \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
