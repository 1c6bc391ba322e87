#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# every test: natively, natively again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the Debian package tried in a Debian 12
# chroot, then the whole Windows program cross-built and run under Wine, and
# its zip and installer tried in fresh Wine prefixes. Qt for Windows is built
# once into a cache outside the checkout; on a cold cache that build runs in
# the background from the start, on the cores the native part leaves idle.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
scripts/install-deps.sh test
jobs=$(nproc)
mkdir -p build

# In a process group of its own, so a failure here ends it with everything
# it started; an interrupted build goes on where it stopped next time.
setsid nice -n 10 scripts/build-windows-deps.sh >build/windows-deps.out 2>build/windows-deps.log &
deps=$!
trap 'kill -- -$deps 2>/dev/null || true' EXIT

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_WARNINGS_AS_ERRORS=ON
cmake --build build/test -j "$jobs"
# The console program decodes through the codec libraries alone.
if ldd build/test/bin/quorvel-engine | grep -i 'libQt'; then
    echo "quorvel-engine loads Qt" >&2
    exit 1
fi
QT_QPA_PLATFORM=offscreen ctest --test-dir build/test --output-on-failure -j "$jobs"
echo "Native build and tests: $((SECONDS - started)) s so far"

scripts/test-sanitizers.sh
echo "Sanitizer build and tests: $((SECONDS - started)) s so far"

scripts/test-linux-package.sh
echo "Debian package: $((SECONDS - started)) s so far"

if ! wait "$deps"; then
    tail -n 40 build/windows-deps.log
    echo "Building Qt and giflib for Windows failed; the whole log is build/windows-deps.log" >&2
    exit 1
fi
trap - EXIT
scripts/test-windows.sh
echo "The whole test command took $((SECONDS - started)) s"
