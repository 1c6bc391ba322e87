# Sourced: a Wine prefix and home of the build folder's own ($1), quiet, UTF-8,
# and no X display unless the caller sets one after this.
export WINEPREFIX="$PWD/$1/wine-prefix"
export HOME="$PWD/$1/wine-home"
export WINEDEBUG=-all LANG=C.UTF-8
unset DISPLAY
mkdir -p "$HOME" "$WINEPREFIX"
