#!/usr/bin/env bash
# Builds the libraries the Windows program needs, Qt 6 base (shared), giflib,
# libjpeg-turbo, libspng, libwebp, and libarchive with xz's liblzma and libbz2, for x86_64-w64-mingw32 from Debian's own
# source packages, at the version of the host's Qt tools (moc, rcc and uic must fit the
# libraries) and of the host's -dev packages.
#
# Each result lives in ~/.cache/quorvel/<name>-<version>-<options hash>; it is
# moved into place only when whole, so an interrupted run is built again, and a
# second run costs nothing. The last line printed on standard output is
# "<qt prefix>;<giflib prefix>;<libjpeg-turbo prefix>;<liblzma prefix>;<libarchive prefix>;<libspng prefix>;<libwebp prefix>;<libbz2 prefix>", for
# CMAKE_FIND_ROOT_PATH; progress goes to standard error.
#
# The machine's apt configuration is left untouched: the sources are fetched
# through a private source list (the machine's own Debian mirrors, as deb-src)
# and a private lists folder.
#
# With --qt-notices it prints instead the folder of the third-party notices
# of that Qt's source (fetched once), for the release packages.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cache=${QUORVEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvel}
jobs=$(nproc)
toolchain="$repo/cmake/mingw-w64-x86_64.cmake"
mkdir -p "$cache"
say() { echo "windows deps: $*" >&2; }

package_version() { dpkg-query -W -f='${Version}' "$1"; }

options_hash() { printf '%s\n' "$@" | cat - "$toolchain" | sha256sum | cut -c1-12; }

# Writes a private apt tree whose source list holds the machine's Debian
# entries as deb-src, and updates its lists once.
private_apt() {
    local apt="$cache/apt"
    if [ ! -f "$apt/updated" ]; then
        rm -rf "$apt"
        mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/archives/partial"
        local file
        for file in /etc/apt/sources.list.d/*.sources; do
            [ -f "$file" ] || continue
            sed -E 's/^Types:.*$/Types: deb-src/' "$file" >"$apt/sources.list.d/$(basename "$file")"
        done
        : >"$apt/sources.list"
        for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            [ -f "$file" ] || continue
            sed -nE 's/^deb[[:space:]]+/deb-src /p' "$file" >>"$apt/sources.list"
        done
        apt-get "${apt_options[@]}" update -q >&2
        touch "$apt/updated"
    fi
}
apt_options=(
    -o "Dir::Etc::SourceList=$cache/apt/sources.list"
    -o "Dir::Etc::SourceParts=$cache/apt/sources.list.d"
    -o "Dir::State::Lists=$cache/apt/lists"
    -o "Dir::Cache=$cache/apt"
    -o "APT::Sandbox::User=root"
)

# Unpacks Debian's source of <package>=<version>, patches applied, into <dir>.
fetch_source() {
    local package=$1 version=$2 dir=$3
    private_apt
    rm -rf "$dir"
    mkdir -p "$dir"
    (cd "$dir" && apt-get "${apt_options[@]}" source -q "$package=$version" >&2)
}

# The third-party notices of the Qt built for Windows: every
# qt_attribution.json of Debian's qt6-base source at the host's version, with
# the licence files they name, and Qt's LICENSES/. The Qt build deletes its
# source, and the notices must not cost a rebuild of Qt, so they come from a
# second fetch of the same source into a cache folder of their own.
qt_notices() {
    local version folder work src json
    version=$(package_version qt6-base-dev-tools)
    folder="$cache/qt6-base-notices-$version"
    if [ ! -f "$folder/complete" ]; then
        say "fetching the notices of Debian's qt6-base $version"
        work="$cache/work/qt6-base-notices"
        fetch_source qt6-base "$version" "$work"
        src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
        rm -rf "$folder.partial" "$folder"
        mkdir -p "$folder.partial"
        (
            cd "$src"
            find . -name qt_attribution.json -print0 | while IFS= read -r -d '' json; do
                printf '%s\0' "$json"
                # The licence files an attribution names, beside it. Some
                # of Qt's files hold raw line breaks in strings: read loosely.
                perl -MJSON::PP -0777 -ne '
                    my $data = JSON::PP->new->loose->decode($_);
                    for my $entry (ref $data eq "ARRAY" ? @$data : $data) {
                        print "$_\n" for grep { defined } $entry->{LicenseFile}, @{ $entry->{LicenseFiles} // [] };
                    }' "$json" | while IFS= read -r name; do
                    [ -e "$(dirname "$json")/$name" ] && printf '%s\0' "$(dirname "$json")/$name"
                done
            done
            find LICENSES -type f -print0
        ) | (cd "$src" && tar --null -T - -cf -) | tar -xf - -C "$folder.partial"
        echo "Debian source package qt6-base $version" >"$folder.partial/SOURCE"
        touch "$folder.partial/complete"
        mv "$folder.partial" "$folder"
        rm -rf "$work"
    fi
    echo "$folder"
}
if [ "${1:-}" = --qt-notices ]; then
    qt_notices
    exit 0
fi

build_giflib() {
    local version prefix work src
    version=$(package_version libgif-dev)
    prefix="$cache/giflib-$version-$(options_hash giflib static)"
    if [ ! -f "$prefix/complete" ]; then
        say "building giflib $version"
        work="$cache/work/giflib"
        fetch_source giflib "$version" "$work"
        src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'giflib-*' | head -n 1)
        rm -rf "$prefix.partial" "$prefix"
        mkdir -p "$prefix.partial/lib" "$prefix.partial/include" "$prefix.partial/share/licenses/giflib" "$work/obj"
        local unit
        for unit in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
            x86_64-w64-mingw32-gcc-posix -O2 -c "$src/$unit.c" -o "$work/obj/$unit.o"
        done
        x86_64-w64-mingw32-ar rcs "$prefix.partial/lib/libgif.a" "$work"/obj/*.o
        cp "$src/gif_lib.h" "$prefix.partial/include/"
        cp "$src/COPYING" "$prefix.partial/share/licenses/giflib/COPYING"
        echo "Debian source package giflib $version" >"$prefix.partial/share/licenses/giflib/SOURCE"
        touch "$prefix.partial/complete"
        mv "$prefix.partial" "$prefix"
        rm -rf "$work"
    fi
    giflib_prefix=$prefix
}

# The JPEG decoder layer's libjpeg, at the version of the host's
# libjpeg62-turbo-dev, so both builds decode with the same library: static,
# the libjpeg 6b interface, the SIMD code assembled with nasm.
libjpeg_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON
    -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF
    -DWITH_SIMD=ON -DREQUIRE_SIMD=ON
)

build_libjpeg() {
    local version prefix work src
    version=$(package_version libjpeg62-turbo-dev)
    # The epoch ("1:") stays out of the folder name.
    prefix="$cache/libjpeg-turbo-${version#*:}-$(options_hash libjpeg-turbo "${libjpeg_options[@]}")"
    if [ ! -f "$prefix/complete" ]; then
        say "building libjpeg-turbo $version"
        work="$cache/work/libjpeg-turbo"
        fetch_source libjpeg-turbo "$version" "$work/source"
        src=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)
        rm -rf "$prefix.partial" "$prefix"
        cmake -S "$src" -B "$work/build" -G Ninja -Wno-dev \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DCMAKE_INSTALL_PREFIX="$prefix.partial" \
            "${libjpeg_options[@]}" >&2
        cmake --build "$work/build" -j "$jobs" >&2
        cmake --install "$work/build" >&2
        mkdir -p "$prefix.partial/share/licenses/libjpeg-turbo"
        cp "$src/LICENSE.md" "$src/README.ijg" "$prefix.partial/share/licenses/libjpeg-turbo/"
        echo "Debian source package libjpeg-turbo $version, built with: ${libjpeg_options[*]}" \
            >"$prefix.partial/share/licenses/libjpeg-turbo/SOURCE"
        # The install prefix appears in the pkg-config and CMake files only,
        # which the project does not use: the tree can be renamed into place.
        touch "$prefix.partial/complete"
        mv "$prefix.partial" "$prefix"
        rm -rf "$work"
    fi
    libjpeg_prefix=$prefix
}

# liblzma alone, static, for the LZMA and LZMA2 coders of 7z (and zip's LZMA
# and xz methods). Only the library target is built; the xz programs are not.
xz_options=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF)

build_xz() {
    local version prefix work src
    version=$(package_version liblzma-dev)
    prefix="$cache/liblzma-$version-$(options_hash liblzma "${xz_options[@]}")"
    if [ ! -f "$prefix/complete" ]; then
        say "building liblzma $version"
        work="$cache/work/xz-utils"
        fetch_source xz-utils "$version" "$work/source"
        src=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name 'xz-utils-*' | head -n 1)
        rm -rf "$prefix.partial" "$prefix"
        cmake -S "$src" -B "$work/build" -G Ninja -Wno-dev \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${xz_options[@]}" >&2
        cmake --build "$work/build" -j "$jobs" --target liblzma >&2
        mkdir -p "$prefix.partial/lib" "$prefix.partial/include" "$prefix.partial/share/licenses/xz"
        cp "$work/build/liblzma.a" "$prefix.partial/lib/"
        cp -r "$src/src/liblzma/api/lzma.h" "$src/src/liblzma/api/lzma" "$prefix.partial/include/"
        cp "$src/COPYING" "$prefix.partial/share/licenses/xz/"
        echo "Debian source package xz-utils $version (liblzma only), built with: ${xz_options[*]}" \
            >"$prefix.partial/share/licenses/xz/SOURCE"
        touch "$prefix.partial/complete"
        mv "$prefix.partial" "$prefix"
        rm -rf "$work"
    fi
    xz_prefix=$prefix
}

# libbz2 alone, static, for the .tar.bz2 form cursor themes are published in.
# Its Makefile builds the programs beside the library and knows no cross
# compiler, so the library's own sources are compiled here, as that Makefile
# lists them (OBJS), with its flags.
bzip2_sources=(blocksort huffman crctable randtable compress decompress bzlib)
bzip2_options=(-O2 -D_FILE_OFFSET_BITS=64 -Winline)

build_bzip2() {
    local version prefix work src name
    version=$(dpkg-query -W -f='${source:Version}' libbz2-dev)
    prefix="$cache/libbz2-$version-$(options_hash libbz2 "${bzip2_sources[@]}" "${bzip2_options[@]}")"
    if [ ! -f "$prefix/complete" ]; then
        say "building libbz2 $version"
        work="$cache/work/bzip2"
        fetch_source bzip2 "$version" "$work/source"
        src=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name 'bzip2-*' | head -n 1)
        rm -rf "$prefix.partial" "$prefix"
        mkdir -p "$work/build" "$prefix.partial/lib" "$prefix.partial/include" "$prefix.partial/share/licenses/bzip2"
        for name in "${bzip2_sources[@]}"; do
            x86_64-w64-mingw32-gcc "${bzip2_options[@]}" -c "$src/$name.c" -o "$work/build/$name.o" >&2
        done
        x86_64-w64-mingw32-ar rcs "$prefix.partial/lib/libbz2.a" "$work/build/"*.o
        cp "$src/bzlib.h" "$prefix.partial/include/"
        cp "$src/LICENSE" "$prefix.partial/share/licenses/bzip2/"
        echo "Debian source package bzip2 $version (libbz2 only), compiled with: ${bzip2_options[*]}" \
            >"$prefix.partial/share/licenses/bzip2/SOURCE"
        touch "$prefix.partial/complete"
        mv "$prefix.partial" "$prefix"
        rm -rf "$work"
    fi
    bzip2_prefix=$prefix
}

# libarchive, static, reading what cursor packs and themes come in: zip
# (deflate through the cross build's static zlib), 7z (LZMA and LZMA2 through
# liblzma above), tar compressed with gzip, xz or bzip2 (libbz2 above) and
# RAR 4 and 5 (built in). Everything a pack reader has no use for is off: the
# command-line programs, encryption (an encrypted entry is skipped),
# zstd, lz4, lzo and libb2 (RAR 5 then uses its own BLAKE2), XML (xar), regular
# expressions (only for choosing entries by pattern),
# extended attributes, ACLs and iconv (on Windows, names are converted through
# the system's code pages).
libarchive_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DENABLE_TAR=OFF -DENABLE_CPIO=OFF -DENABLE_CAT=OFF -DENABLE_TEST=OFF -DENABLE_WERROR=OFF
    -DENABLE_OPENSSL=OFF -DENABLE_NETTLE=OFF -DENABLE_MBEDTLS=OFF -DENABLE_CNG=OFF
    -DENABLE_ZLIB=ON -DENABLE_LZMA=ON -DENABLE_BZip2=ON -DENABLE_ZSTD=OFF -DENABLE_LZ4=OFF
    -DENABLE_LZO=OFF -DENABLE_LIBB2=OFF
    -DENABLE_LIBXML2=OFF -DENABLE_EXPAT=OFF -DPOSIX_REGEX_LIB=NONE
    -DENABLE_XATTR=OFF -DENABLE_ACL=OFF -DENABLE_ICONV=OFF
)

build_libarchive() {
    local version prefix work src
    version=$(package_version libarchive-dev)
    prefix="$cache/libarchive-$version-$(options_hash libarchive "$xz_prefix" "$bzip2_prefix" "${libarchive_options[@]}")"
    if [ ! -f "$prefix/complete" ]; then
        say "building libarchive $version"
        work="$cache/work/libarchive"
        fetch_source libarchive "$version" "$work/source"
        src=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name 'libarchive-*' | head -n 1)
        rm -rf "$prefix.partial" "$prefix"
        # libarchive asks, by running a test program, whether zlib was built
        # with ZLIB_WINAPI. Debian's is not; the answer is given here so that
        # configuring runs nothing under Wine.
        printf 'include("%s")\nunset(CMAKE_CROSSCOMPILING_EMULATOR)\n' "$toolchain" >"$work/toolchain.cmake"
        cmake -S "$src" -B "$work/build" -G Ninja -Wno-dev \
            -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
            -DZLIB_WINAPI_EXITCODE=1 -DZLIB_WINAPI_EXITCODE__TRYRUN_OUTPUT= \
            -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a \
            -DLIBLZMA_INCLUDE_DIR="$xz_prefix/include" -DLIBLZMA_LIBRARY="$xz_prefix/lib/liblzma.a" \
            -DBZIP2_INCLUDE_DIR="$bzip2_prefix/include" -DBZIP2_LIBRARIES="$bzip2_prefix/lib/libbz2.a" \
            -DBZIP2_LIBRARY_RELEASE="$bzip2_prefix/lib/libbz2.a" \
            "${libarchive_options[@]}" >&2
        cmake --build "$work/build" -j "$jobs" --target archive_static >&2
        mkdir -p "$prefix.partial/lib" "$prefix.partial/include" "$prefix.partial/share/licenses/libarchive"
        # Named as the library is everywhere else, so find_package(LibArchive)
        # finds it; users define LIBARCHIVE_STATIC.
        cp "$work/build/libarchive/libarchive_static.a" "$prefix.partial/lib/libarchive.a"
        cp "$src/libarchive/archive.h" "$src/libarchive/archive_entry.h" "$prefix.partial/include/"
        cp "$src/COPYING" "$prefix.partial/share/licenses/libarchive/"
        echo "Debian source package libarchive $version, built with: ${libarchive_options[*]}" \
            >"$prefix.partial/share/licenses/libarchive/SOURCE"
        touch "$prefix.partial/complete"
        mv "$prefix.partial" "$prefix"
        rm -rf "$work"
    fi
    libarchive_prefix=$prefix
}

# libspng, static, for PNG: a small decoder, fuzzed upstream, that hands out
# rows one at a time already converted to RGBA8, so a large PNG is reduced
# while it is read. zlib is the cross build's static one. Its CMake file
# configures the static library only beside the shared one; only the static
# one is built.
spng_options=(-DCMAKE_BUILD_TYPE=Release -DSPNG_SHARED=ON -DSPNG_STATIC=ON -DBUILD_EXAMPLES=OFF)

build_spng() {
    local version prefix work src
    version=$(package_version libspng-dev)
    prefix="$cache/libspng-$version-$(options_hash libspng "${spng_options[@]}")"
    if [ ! -f "$prefix/complete" ]; then
        say "building libspng $version"
        work="$cache/work/libspng"
        fetch_source libspng "$version" "$work/source"
        src=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name 'libspng-*' | head -n 1)
        rm -rf "$prefix.partial" "$prefix"
        cmake -S "$src" -B "$work/build" -G Ninja -Wno-dev \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a \
            "${spng_options[@]}" >&2
        cmake --build "$work/build" -j "$jobs" --target spng_static >&2
        mkdir -p "$prefix.partial/lib" "$prefix.partial/include" "$prefix.partial/share/licenses/libspng"
        # Named as the shared library is on Debian, so one find_library
        # serves both builds; users define SPNG_STATIC.
        cp "$work/build/libspng_static.a" "$prefix.partial/lib/libspng.a"
        cp "$src/spng/spng.h" "$prefix.partial/include/"
        cp "$src/LICENSE" "$prefix.partial/share/licenses/libspng/"
        echo "Debian source package libspng $version, built with: ${spng_options[*]}" \
            >"$prefix.partial/share/licenses/libspng/SOURCE"
        touch "$prefix.partial/complete"
        mv "$prefix.partial" "$prefix"
        rm -rf "$work"
    fi
    spng_prefix=$prefix
}

# libwebp, static: the decoder and the demuxer that reads animations; none
# of its programs.
webp_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
    -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF
    -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF
    -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF
)

build_webp() {
    local version prefix work src
    version=$(package_version libwebp-dev)
    prefix="$cache/libwebp-$version-$(options_hash libwebp "${webp_options[@]}")"
    if [ ! -f "$prefix/complete" ]; then
        say "building libwebp $version"
        work="$cache/work/libwebp"
        fetch_source libwebp "$version" "$work/source"
        src=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name 'libwebp-*' | head -n 1)
        rm -rf "$prefix.partial" "$prefix"
        cmake -S "$src" -B "$work/build" -G Ninja -Wno-dev \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix.partial" \
            "${webp_options[@]}" >&2
        cmake --build "$work/build" -j "$jobs" >&2
        cmake --install "$work/build" >&2
        mkdir -p "$prefix.partial/share/licenses/libwebp"
        cp "$src/COPYING" "$src/PATENTS" "$prefix.partial/share/licenses/libwebp/"
        echo "Debian source package libwebp $version, built with: ${webp_options[*]}" \
            >"$prefix.partial/share/licenses/libwebp/SOURCE"
        touch "$prefix.partial/complete"
        mv "$prefix.partial" "$prefix"
        rm -rf "$work"
    fi
    webp_prefix=$prefix
}

# Only what the program and its tests use: Core, Gui, Widgets, Test, the
# windows and offscreen platforms and the image formats. Debian's source has
# no wintab (tablet input), and with OpenGL off the windows plugin still
# compiles its dynamic-GL branch unless that is switched off too. Direct2D
# stays on: Qt builds its DirectWrite font database only with it, and the
# windows plugin needs that database.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=ON
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
)

# Fixes of our own to Debian's Qt source, applied in name order; they are
# part of the cache key, so a new one builds Qt again.
qt_patches=("$repo"/scripts/qt6-base-patches/*.patch)

build_qt() {
    local version prefix work src build patch
    version=$(package_version qt6-base-dev-tools)
    prefix="$cache/qt6-base-$version-$(options_hash "${qt_options[@]}" "$(cat "${qt_patches[@]}" | sha256sum)")"
    if [ ! -f "$prefix/complete" ]; then
        work="$cache/work/$(basename "$prefix")"  # by the key: a source patched otherwise is never reused
        build="$work/build"
        # An interrupted build goes on where it stopped; only the install moves
        # into place, and only when whole.
        if [ ! -f "$work/unpacked" ]; then
            say "fetching Debian's qt6-base $version"
            fetch_source qt6-base "$version" "$work/source"
            src=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
            for patch in "${qt_patches[@]}"; do
                patch -d "$src" -p1 --forward --quiet <"$patch" >&2
            done
            touch "$work/unpacked"
        fi
        src=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
        say "building Qt $version for Windows (about 40 minutes on 2 cores)"
        rm -rf "$prefix.partial" "$prefix"
        cmake -S "$src" -B "$build" -G Ninja -Wno-dev \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DCMAKE_INSTALL_PREFIX="$prefix.partial" \
            -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
            "${qt_options[@]}" >&2
        cmake --build "$build" -j "$jobs" >&2
        cmake --install "$build" >&2
        mkdir -p "$prefix.partial/share/licenses/qt6-base"
        cp "$src"/LICENSES/*.txt "$prefix.partial/share/licenses/qt6-base/"
        cp "$work/source"/*.dsc "$prefix.partial/share/licenses/qt6-base/" 2>/dev/null || true
        echo "Debian source package qt6-base $version, built with: ${qt_options[*]}" \
            >"$prefix.partial/share/licenses/qt6-base/SOURCE"
        # The install prefix is baked into Qt's CMake files only as relative
        # paths, so the finished tree can be renamed into place.
        touch "$prefix.partial/complete"
        mv "$prefix.partial" "$prefix"
        rm -rf "$work"
    fi
    qt_prefix=$prefix
}

build_giflib
build_libjpeg
build_xz
build_bzip2
build_libarchive
build_spng
build_webp
build_qt
echo "$qt_prefix;$giflib_prefix;$libjpeg_prefix;$xz_prefix;$libarchive_prefix;$spng_prefix;$webp_prefix;$bzip2_prefix"
