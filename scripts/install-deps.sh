#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages Quorvel needs, only those missing.
# Usage: scripts/install-deps.sh run|test|fuzz|bench
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-image-formats-plugins
    libgif-dev zlib1g-dev libjpeg62-turbo-dev libspng-dev libwebp-dev libarchive-dev
    libx11-dev libxcursor-dev libxfixes-dev
    fonts-wqy-microhei fonts-noto-color-emoji xdg-utils qt6-translations-l10n
)
case "${1:-run}" in
    test)
        packages+=(libgtest-dev libgmock-dev mingw-w64 g++-mingw-w64-x86-64-posix libz-mingw-w64-dev nasm wine wine64 xvfb xauth
            xcursor-themes adwaita-icon-theme dmz-cursor-theme gsettings-desktop-schemas libglib2.0-bin openbox weston libwayland-dev wayland-protocols sway dbus-daemon dbus-bin
            dpkg-dev xz-utils liblzma-dev libbz2-dev perl x11-utils
            debhelper lintian appstream desktop-file-utils mmdebstrap nsis binutils)
        ;;
    # libFuzzer and the sanitizer runtimes come with clang's runtime package.
    fuzz) packages+=(libgtest-dev libgmock-dev clang libclang-rt-14-dev) ;;
    bench) packages+=(libgtest-dev libgmock-dev imagemagick python3-pil time gcc) ;;
esac

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$package")
done

# The Windows build compiles Debian's source of these at the installed
# version, and the archive keeps only the newest source of a package: one
# installed before an update of the archive would have no source to fetch.
source_matched=(qt6-base-dev-tools libgif-dev libjpeg62-turbo-dev libspng-dev libwebp-dev liblzma-dev libbz2-dev libarchive-dev)
stale() {
    [ "${1:-}" = test ] || return 0
    local package installed candidate
    for package in "${source_matched[@]}"; do
        installed=$(dpkg-query -W -f='${Version}' "$package" 2>/dev/null || true)
        candidate=$(apt-cache policy "$package" 2>/dev/null | sed -n 's/^ *Candidate: //p')
        [ -n "$installed" ] && [ -n "$candidate" ] && [ "$candidate" != "(none)" ] &&
            [ "$installed" != "$candidate" ] && echo "$package"
    done
    return 0
}
outdated=$(stale "${1:-run}")
[ ${#missing[@]} -eq 0 ] && [ -z "$outdated" ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get update -q
# shellcheck disable=SC2207 # package names hold no spaces
upgrades=($(stale "${1:-run}"))
echo "Installing: ${missing[*]} ${upgrades[*]}"
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" "${upgrades[@]}"
