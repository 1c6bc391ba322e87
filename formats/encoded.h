#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

// The bytes of a whole file built in memory, or why it could not be built.
struct EncodedFile {
    std::vector<std::uint8_t> bytes;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

}  // namespace quorvel
