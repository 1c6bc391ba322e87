/*
 * Hands every libFuzzer input to check_xcursor_reader by way of run_check.
 */
#include "fuzz/fuzzer_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return quorvel::fuzzing::run_check(quorvel::fuzzing::check_xcursor_reader, data, size);
}
