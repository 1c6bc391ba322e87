#!/usr/bin/env bash
# Lists the DLLs that the executables and DLLs under FOLDER import and that
# neither lie in FOLDER (or a plugin folder of it) nor belong to Windows.
# Prints nothing when nothing is missing.
set -euo pipefail
folder=$1
# Windows' own libraries, and the API sets Windows 10 resolves itself.
system='^(kernel32|user32|gdi32|shell32|ole32|oleaut32|advapi32|comdlg32|comctl32|uuid|winmm|ws2_32|version|imm32|shlwapi|dwmapi|uxtheme|userenv|netapi32|wtsapi32|setupapi|d3d9|d3d11|d3d12|dxgi|dcomp|dwrite|d2d1|msvcrt|ntdll|mpr|authz|secur32|crypt32|bcrypt|rpcrt4|shcore|winspool\.drv|api-ms-win-.*)\.dll$'
present=$(find "$folder" -iname '*.dll' -printf '%f\n' | tr 'A-Z' 'a-z' | sort -u)
find "$folder" \( -iname '*.exe' -o -iname '*.dll' \) -print0 |
    xargs -0 -n1 x86_64-w64-mingw32-objdump -p |
    sed -nE 's/^\s*DLL Name: (.*)$/\1/p' | tr 'A-Z' 'a-z' | sort -u |
    while read -r dll; do
        [[ $dll =~ $system ]] && continue
        grep -qxF "$dll" <<<"$present" || echo "$dll"
    done | tr '\n' ' ' | sed 's/ $//'
