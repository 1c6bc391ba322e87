#!/usr/bin/env bash
# Unpacks the Windows release into a fresh folder and a fresh Wine prefix with
# nothing else installed, and starts quorvel.exe with Qt's windows platform
# on a virtual X display: the splash must show, then the main window.
# Usage: scripts/try-windows-package.sh ZIP [SCREENSHOT_FOLDER]
# With a folder, screenshots of the splash and the main window go there.
set -euo pipefail
zip=$(realpath "$1")
shots=${2:+$(realpath -m "$2")}
work=$(mktemp -d)
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

(cd "$work" && cmake -E tar xf "$zip")
program=$(find "$work" -maxdepth 2 -name quorvel.exe | head -n 1)
export WINEPREFIX="$work/prefix" HOME="$work/home" WINEDEBUG=-all LANG=C.UTF-8
mkdir -p "$HOME"

# A display of our own: the first free number from 90 on.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
wineboot -i >/dev/null 2>&1

# Top-level windows of the given size (400x400 is the splash), or with the
# given name, mapped on the display.
window_shown() { LC_ALL=C.UTF-8 xwininfo -root -tree 2>/dev/null | grep -E "$1" | grep -q .; }
wait_for() {
    for _ in $(seq 1 120); do
        window_shown "$1" && return 0
        sleep 0.5
    done
    return 1
}
screenshot() { [ -n "$shots" ] && mkdir -p "$shots" && import -window root "$shots/$1" || true; }

(cd "$(dirname "$program")" && wine quorvel.exe >"$work/quorvel.log" 2>&1 &)
if ! wait_for ' 400x400\+'; then
    echo "The splash did not show" >&2
    exit 1
fi
sleep 0.5
screenshot windows-splash.png
if ! wait_for '"Quorvel - Windows 鼠标指针自定义工具"'; then
    echo "The main window did not show" >&2
    cat "$work/quorvel.log" >&2
    exit 1
fi
sleep 1
screenshot windows-main-window.png
echo "quorvel.exe from the package showed its splash, then its main window"
