#!/usr/bin/env bash
# Runs a cross-built test program under Wine for ctest. Listing the tests is
# the first start of each program in the prefix; on a busy machine that start
# has failed once without a word, so a failed listing is said, with Wine's own
# messages, and tried once more. A test run is tried again only when Wine
# could not start the program at all (its address space could not be laid
# out): the test never ran, so nothing it found is hidden.
set -uo pipefail
case " $* " in
    *" --gtest_list_tests "*) ;;
    *)
        errors=$(mktemp)
        trap 'rm -f "$errors"' EXIT
        for attempt in 1 2; do
            wine "$@" 2> >(tee "$errors" >&2) && exit 0
            status=$?
            wait
            grep -q "failed to map the shared user data" "$errors" || exit "$status"
            echo "Wine could not start $1 (attempt $attempt)" >&2
            sleep 2
        done
        exit "$status"
        ;;
esac
status=0
for attempt in 1 2; do
    listing=$(wine "$@") && status=0 || status=$?
    # Every test program has tests: an empty listing is a start that failed.
    [ "$status" -ne 0 ] || [ -n "$listing" ] || status=1
    if [ "$status" -eq 0 ]; then
        printf '%s\n' "$listing"
        exit 0
    fi
    echo "Listing the tests of $1 failed with exit code $status (attempt $attempt); its output was:" >&2
    printf '%s\n' "$listing" >&2
    sleep 5
done
exit "$status"
