# Sourced: a Wine prefix and home of the build folder's own ($1), UTF-8, quiet
# but for Wine's own errors, which say why a program could not start,
# and no X display unless the caller sets one after this. The cache of the
# libraries built for Windows stays where the real home has it.
export QUORVEL_CACHE="${QUORVEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvel}"
export WINEPREFIX="$PWD/$1/wine-prefix"
export HOME="$PWD/$1/wine-home"
export WINEDEBUG=-all,err+all LANG=C.UTF-8
unset DISPLAY
mkdir -p "$HOME" "$WINEPREFIX"
