#!/usr/bin/env bash
# Runs the Windows installer silently (/S) in a fresh Wine prefix, checks the
# per-user install (program folder under %LOCALAPPDATA%\Programs, Start-menu
# entry, uninstall key under HKCU), starts the installed quorvel.exe until its
# main window shows, then runs the uninstaller silently: the program's files,
# its Start-menu entry and its uninstall key must be gone, the user's cursor
# themes and work folder must not.
# Usage: scripts/try-windows-installer.sh SETUP_EXE VERSION
set -euo pipefail
setup=$(realpath "$1")
version=$2
work=$(mktemp -d)
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export WINEPREFIX="$work/prefix" HOME="$work/home" WINEDEBUG=-all LANG=C.UTF-8
mkdir -p "$HOME"
fail() { echo "$*" >&2; exit 1; }

display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
wineboot -i >/dev/null 2>&1
wineserver -w

# A Windows folder of the prefix as a Linux path.
unix_folder() { winepath -u "$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')" 2>/dev/null; }
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvel'
program=$(unix_folder LOCALAPPDATA)/Programs/Quorvel
start_menu="$(unix_folder APPDATA)/Microsoft/Windows/Start Menu/Programs/Quorvel.lnk"
themes=$(unix_folder USERPROFILE)/Documents/Quorvel/CursorThemes

wine "$setup" /S
wineserver -w
[ -f "$program/quorvel.exe" ] || fail "The installer put no quorvel.exe in $program"
[ -f "$program/uninstall.exe" ] || fail "The installer wrote no uninstaller"
[ -f "$start_menu" ] || fail "The installer made no Start-menu entry"
installed=$(cd "$program" && find . -type f ! -name uninstall.exe | sort)
wine reg query "$key" /v DisplayVersion 2>/dev/null | tr -d '\r' | grep -q "REG_SZ[[:space:]]*$version\$" ||
    fail "The uninstall key does not name version $version"
echo "The installer put $(echo "$installed" | wc -l) files in %LOCALAPPDATA%\\Programs\\Quorvel, a Start-menu entry and an uninstall key"

(cd "$program" && wine quorvel.exe >"$work/quorvel.log" 2>&1 &)
shown=false
for _ in $(seq 1 120); do
    LC_ALL=C.UTF-8 xwininfo -root -tree 2>/dev/null | grep -qF '"Quorvel - Windows 鼠标指针自定义工具"' && { shown=true; break; }
    sleep 0.5
done
$shown || { cat "$work/quorvel.log" >&2; fail "The installed quorvel.exe showed no main window"; }
echo "The installed quorvel.exe showed its main window"
wineserver -k
wineserver -w

# What the user made: a cursor theme, and a file in the work folder, which is
# the Quorvel folder beside the program that also holds the shipped icons.
[ -d "$program/Quorvel/Cursors" ] || fail "The program made no work folder beside itself"
mkdir -p "$themes/mine"
cp "$program/kaifaze_zhuti/常态.cur" "$themes/mine/normal.cur"
echo mine >"$program/Quorvel/ICOFiles/mine.ico"
echo mine >"$program/Quorvel/Output/mine.txt"

wine "$program/uninstall.exe" /S
wineserver -w
left=$(cd "$program" 2>/dev/null && echo "$installed" | while IFS= read -r file; do [ -e "$file" ] && echo "$file"; done || true)
[ -z "$left" ] || fail "The uninstaller left the program's files:" $left
[ ! -e "$program/uninstall.exe" ] || fail "The uninstaller left itself"
[ ! -e "$start_menu" ] || fail "The uninstaller left the Start-menu entry"
! wine reg query "$key" >/dev/null 2>&1 || fail "The uninstaller left its key $key"
for file in "$themes/mine/normal.cur" "$program/Quorvel/ICOFiles/mine.ico" "$program/Quorvel/Output/mine.txt"; do
    [ -f "$file" ] || fail "The uninstaller removed the user's $file"
done
echo "The uninstaller removed the program, its Start-menu entry and its key, and kept the user's files"
