#!/usr/bin/env bash
# Builds the fuzz targets with clang (build/fuzz) and runs each for the given
# time, starting from its seeds in fuzz/corpus/<target>. Not part of the test
# command.
#   scripts/fuzz.sh [-j jobs] [seconds per target, default 60] [target ...]
# -j runs that many targets at once (default 1, one after another); each
# takes one core. Without targets, every one runs.
# What a run adds to a corpus stays in build/fuzz/corpus/<target>; an input
# that fails is kept in build/fuzz/findings/<target>/ and belongs, once fixed,
# in tests/regressions/<target>/.
set -euo pipefail

cd "$(dirname "$0")/.."
jobs=1
if [ "${1:-}" = -j ]; then
    jobs=$2
    shift 2
fi
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(cursor_reader image_decode jpeg_decode gif_reader exif_orientation ico_resize desktop_ini
    inf_reader pack_archive xcursor_reader)

scripts/install-deps.sh fuzz
build=build/fuzz
CXX=clang++ CC=clang cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_FUZZ=ON >/dev/null
cmake --build "$build" --target "${targets[@]/%/_fuzzer}"

# Fuzzes one target and writes its one-line summary to $build/logs/<target>.summary.
fuzz_one() {
    local target=$1
    local corpus="$build/corpus/$target" findings="$build/findings/$target" log="$build/logs/$target.log"
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    local status=0
    # Fuzzing goes on in a child process after a crash, a hang (a unit slower
    # than 30 s) or running out of memory, so one finding hides no other.
    "$build/bin/${target}_fuzzer" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 \
        -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
    # The parent's last progress line: "#<runs>: cov: ... time: <seconds>s ...".
    local progress runs elapsed kept
    progress=$(grep -E '^#[0-9]+: cov:' "$log" | tail -n 1 || true)
    runs=$(sed -nE 's/^#([0-9]+):.*/\1/p' <<<"$progress")
    elapsed=$(sed -nE 's/.* time: ([0-9]+)s.*/\1/p' <<<"$progress")
    runs=${runs:-0} elapsed=${elapsed:-0}
    kept=$(find "$findings" -type f | wc -l)
    echo "$target: $runs executions in $elapsed s ($(( elapsed > 0 ? runs / elapsed : 0 ))/s)," \
         "corpus $(find "$corpus" -type f | wc -l) files, $kept findings (exit $status, log $log)" \
         >"$build/logs/$target.summary"
    [ "$status" -eq 0 ] && [ "$kept" -eq 0 ]
}

failed=0
running=0
for target in "${targets[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
    fuzz_one "$target" &
    running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
for target in "${targets[@]}"; do cat "$build/logs/$target.summary"; done
exit $failed
