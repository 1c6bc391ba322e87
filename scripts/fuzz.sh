#!/usr/bin/env bash
# Builds the fuzz targets with clang (build/fuzz) and runs each in turn for
# the given time, starting from its seeds in fuzz/corpus/<target>. Not part of
# the test command.
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]
# What a run adds to a corpus stays in build/fuzz/corpus/<target>; an input
# that fails is kept in build/fuzz/findings/<target>/ and belongs, once fixed,
# in tests/regressions/<target>/.
set -euo pipefail

cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(cursor_reader image_decode jpeg_decode gif_reader exif_orientation ico_resize desktop_ini)

scripts/install-deps.sh fuzz
build=build/fuzz
CXX=clang++ CC=clang cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_FUZZ=ON >/dev/null
cmake --build "$build" --target "${targets[@]/%/_fuzzer}"

failed=0
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target" findings="$build/findings/$target" log="$build/logs/$target.log"
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    status=0
    # Fuzzing goes on in a child process after a crash, a hang (a unit slower
    # than 30 s) or running out of memory, so one finding hides no other.
    "$build/bin/${target}_fuzzer" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 \
        -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
    # The parent's last progress line: "#<runs>: cov: ... time: <seconds>s ...".
    progress=$(grep -E '^#[0-9]+: cov:' "$log" | tail -n 1)
    runs=$(sed -nE 's/^#([0-9]+):.*/\1/p' <<<"$progress")
    elapsed=$(sed -nE 's/.* time: ([0-9]+)s.*/\1/p' <<<"$progress")
    runs=${runs:-0} elapsed=${elapsed:-0}
    kept=$(find "$findings" -type f | wc -l)
    echo "$target: $runs executions in $elapsed s ($(( elapsed > 0 ? runs / elapsed : 0 ))/s)," \
         "corpus $(find "$corpus" -type f | wc -l) files, $kept findings (exit $status, log $log)"
    [ "$status" -eq 0 ] && [ "$kept" -eq 0 ] || failed=1
done
exit $failed
