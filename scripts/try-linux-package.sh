#!/usr/bin/env bash
# Installs the Debian package into a fresh Debian 12 system in a chroot, as a
# user would (apt resolves its dependencies from the machine's mirror), starts
# quorvel there as an ordinary user on a virtual X display until its main
# window shows, converts an image with quorvel-engine, purges the package and
# checks that nothing of it is left: the file lists before and after must be
# the same. The base system is cached (scripts/debian-base.sh), and so are the
# downloaded packages.
# Usage: scripts/try-linux-package.sh DEB [SCREENSHOT_FOLDER]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
deb=$(realpath "$1")
shots=${2:+$(realpath -m "$2")}
cache=${QUORVEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvel}
base=$("$repo/scripts/debian-base.sh")
work=$(mktemp -d /var/tmp/quorvel-chroot.XXXXXX)
root="$work/root"
mounted=()

cleanup() {
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    # Every process of the chroot goes before its mounts do.
    local pid
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
        [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] && kill -9 "$pid" 2>/dev/null || true
    done
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true; done
    # Only a tree with nothing mounted inside is removed: a bind mount left
    # there would take the host's files with it.
    if findmnt -rn -o TARGET | grep -q "^$work/"; then
        echo "Left $work in place: something is still mounted in it" >&2
    else
        rm -rf --one-file-system "$work"
    fi
}
trap cleanup EXIT
mount_in() { mount "$@"; mounted+=("${*: -1}"); }
in_root() {
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}
as_user() {
    chroot --userspec=tester:tester "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/home/tester \
        LANG=C.UTF-8 DISPLAY="$DISPLAY" "$@"
}
# Every file and folder of the system but the virtual, temporary and
# bookkeeping ones, and the user's home, whose files are the user's.
file_list() {
    (cd "$root" && find . -xdev \( -path ./proc -o -path ./dev -o -path ./tmp -o -path ./run -o -path ./home \
        -o -path ./var/cache -o -path ./var/log -o -path ./var/lib/apt -o -path ./var/lib/dpkg \) -prune -o -print) |
        sort
}

mkdir -p "$root" "$cache/debian-bookworm-archives"
tar -xf "$base" -C "$root"
mount_in -t proc proc "$root/proc"
mount_in -t tmpfs tmpfs "$root/dev/shm"
mount_in -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
mount_in -t tmpfs tmpfs "$root/tmp"
mkdir -p "$root/var/cache/apt/archives"
mount_in --bind "$cache/debian-bookworm-archives" "$root/var/cache/apt/archives"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# A throwaway system: dpkg need not sync every file it writes.
echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/unsafe-io"
cp "$deb" "$root/tmp/"
package_file="/tmp/$(basename "$deb")"
in_root useradd --create-home tester

# The dependencies alone first, so that the file lists before and after
# differ by the package itself.
in_root apt-get update -q >"$work/update.log" 2>&1 || { cat "$work/update.log" >&2; exit 1; }
in_root apt-get satisfy -y -q --no-install-recommends "$(dpkg-deb -f "$deb" Depends)" >"$work/deps.log" 2>&1 ||
    { cat "$work/deps.log" >&2; exit 1; }
file_list >"$work/before"
in_root apt-get install -y -q --no-install-recommends "$package_file" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; exit 1; }
echo "Installed $(basename "$deb") and its dependencies with apt in a fresh Debian 12 chroot"

# A display of our own: the first free number from 90 on. The chroot shares
# the machine's network namespace, and with it the X server's abstract socket.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
window_shown() { LC_ALL=C.UTF-8 xwininfo -root -tree 2>/dev/null | grep -qF "$1"; }
shown=false
as_user quorvel >"$work/quorvel.log" 2>&1 &
for _ in $(seq 1 120); do
    window_shown '"Quorvel - Windows 鼠标指针自定义工具"' && { shown=true; break; }
    sleep 0.5
done
if ! $shown; then
    echo "The installed quorvel's main window did not show" >&2
    cat "$work/quorvel.log" >&2
    exit 1
fi
sleep 1
[ -n "$shots" ] && mkdir -p "$shots" && import -window root "$shots/linux-main-window.png"
# Installed, the work folder is the user's own, in the home folder: never the
# package's /usr/share/quorvel, nor the /tmp every user shares.
if ! grep -qxF "成功创建工作目录: /home/tester/Quorvel" "$work/quorvel.log" || [ -e "$root/tmp/Quorvel" ] ||
    [ -e "$root/usr/share/quorvel/Quorvel/Output" ]; then
    echo "The installed quorvel did not choose /home/tester/Quorvel as its work folder:" >&2
    cat "$work/quorvel.log" >&2
    exit 1
fi
echo "The installed quorvel showed its main window"
kill "$xvfb"
xvfb=

# The console program: menu entry 3 turns an image (the package's own icon)
# into a cursor with its hot spot at (5, 7).
printf '3\n/usr/share/icons/hicolor/48x48/apps/io.github.quorvel.Quorvel.png\n/home/tester/icon.cur\n5\n7\n' |
    as_user quorvel-engine >"$work/engine.log" 2>&1 || true
header=$(od -An -tx1 -N4 "$root/home/tester/icon.cur" 2>/dev/null | tr -d ' ')
if [ "$header" != 00000200 ]; then
    echo "quorvel-engine wrote no cursor file:" >&2
    cat "$work/engine.log" >&2
    exit 1
fi
echo "The installed quorvel-engine turned an image into a cursor"

in_root apt-get purge -y -q quorvel >"$work/purge.log" 2>&1 || { cat "$work/purge.log" >&2; exit 1; }
file_list >"$work/after"
if ! diff -u "$work/before" "$work/after" >"$work/left"; then
    echo "Purging the package changed the system's files:" >&2
    cat "$work/left" >&2
    exit 1
fi
if in_root dpkg-query -W quorvel >/dev/null 2>&1; then
    echo "dpkg still knows the package after the purge" >&2
    exit 1
fi
echo "Purged the package: no file of it is left"
