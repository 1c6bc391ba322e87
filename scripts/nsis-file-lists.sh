#!/usr/bin/env bash
# Writes the installer's file lists for packaging/windows/quorvel.nsi from the
# packaged program folder: install.nsh installs every file of it, and
# uninstall.nsh removes exactly those files, then each of their folders only
# when it has become empty, deepest first, so that nothing the user put there
# is lost.
# Usage: scripts/nsis-file-lists.sh STAGE LISTS_FOLDER
set -euo pipefail
stage=$(realpath "$1")
lists=$2
mkdir -p "$lists"

# NSIS strings take "$" as "$$"; a double quote cannot be written in them.
nsis() { printf '%s' "$1" | sed 's/\$/$$/g'; }
windows() { nsis "$1" | tr '/' '\\'; }
if find "$stage" -name '*"*' | grep -q .; then
    echo "A file name in $stage holds a double quote" >&2
    exit 1
fi

{
    while IFS= read -r -d '' folder; do
        relative=${folder#"$stage"}
        echo "SetOutPath \"\$INSTDIR$(windows "$relative")\""
        while IFS= read -r -d '' file; do
            echo "File \"$(nsis "$file")\""
        done < <(find "$folder" -mindepth 1 -maxdepth 1 -type f -print0 | sort -z)
    done < <(find "$stage" -type d -print0 | sort -z)
    echo "SetOutPath \"\$INSTDIR\""
} >"$lists/install.nsh"

{
    while IFS= read -r -d '' file; do
        echo "Delete \"\$INSTDIR\\$(windows "${file#"$stage"/}")\""
    done < <(find "$stage" -type f -print0 | sort -z)
    while IFS= read -r -d '' folder; do
        echo "RMDir \"\$INSTDIR\\$(windows "${folder#"$stage"/}")\""
    done < <(find "$stage" -mindepth 1 -type d -print0 | sort -rz)
} >"$lists/uninstall.nsh"
