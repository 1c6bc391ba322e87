#pragma once

// The libFuzzer side of a check: a fault aborts, so libFuzzer keeps the input.

#include "fuzz/fuzz_checks.h"

#include <cstdio>
#include <cstdlib>

namespace quorvel::fuzzing {

inline int run_check(Check check, const std::uint8_t* data, std::size_t size) {
    const Outcome outcome = check({data, size});
    if (!outcome.fault.empty()) {
        std::fprintf(stderr, "fault: %s\n", outcome.fault.c_str());
        std::abort();
    }
    return 0;
}

}  // namespace quorvel::fuzzing
