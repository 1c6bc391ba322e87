#pragma once

// The temporary files of one engine call: created under fresh names in the
// system temporary folder, held while the call runs, and all removed when it
// ends, however it ends. What a killed call left there goes with the next
// call's first file.

#include "platform/files.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace quorvel {

class TemporaryFiles {
public:
    TemporaryFiles() = default;
    TemporaryFiles(const TemporaryFiles&) = delete;
    TemporaryFiles& operator=(const TemporaryFiles&) = delete;

    // A new empty file whose name ends in `suffix`; throws std::runtime_error.
    std::filesystem::path create(std::string_view suffix);

    // Replaces the contents of a file this object made; throws
    // std::runtime_error. Nothing is flushed to the disk: the file is gone
    // before the call returns, so it need not survive a crash, and flushing
    // each one would cost more than all the work on its pixels.
    void fill(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) const;

    // Removes a file this object made, before the call ends.
    void remove(const std::filesystem::path& path);

private:
    std::vector<platform::ScratchFile> files_;
    bool tidied_ = false;
};

}  // namespace quorvel
