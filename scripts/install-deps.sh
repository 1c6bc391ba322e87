#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages Quorvel needs, only those missing.
# Usage: scripts/install-deps.sh run|test|fuzz
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-image-formats-plugins
    libgif-dev zlib1g-dev libjpeg62-turbo-dev libarchive-dev
    libx11-dev libxcursor-dev libxfixes-dev
    fonts-wqy-microhei fonts-noto-color-emoji xdg-utils
)
case "${1:-run}" in
    test)
        packages+=(libgtest-dev libgmock-dev mingw-w64 g++-mingw-w64-x86-64-posix libz-mingw-w64-dev nasm wine wine64 xvfb xauth
            xcursor-themes gsettings-desktop-schemas libglib2.0-bin openbox
            dpkg-dev xz-utils liblzma-dev perl x11-utils
            debhelper lintian appstream desktop-file-utils mmdebstrap nsis binutils)
        ;;
    # libFuzzer and the sanitizer runtimes come with clang's runtime package.
    fuzz) packages+=(libgtest-dev libgmock-dev clang libclang-rt-14-dev) ;;
esac

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
