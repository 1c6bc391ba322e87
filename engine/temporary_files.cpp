#include "engine/temporary_files.h"

#include "engine/diagnostics.h"
#include "platform/platform.h"

#include <stdexcept>
#include <string>

namespace quorvel {

std::filesystem::path TemporaryFiles::create(std::string_view suffix) {
    const auto folder = platform::os().temp_dir();
    if (!tidied_) {
        platform::remove_stale_scratch_files(folder);
        tidied_ = true;
    }
    auto made = platform::ScratchFile::create(folder, suffix);
    if (!made) throw std::runtime_error("cannot create a temporary file: " + made.error().message);
    files_.push_back(std::move(*made));
    return files_.back().path();
}

void TemporaryFiles::remove(const std::filesystem::path& path) {
    std::erase_if(files_, [&](const platform::ScratchFile& file) { return file.path() == path; });
}

void write_temporary_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    // The name was reserved atomically in a folder where no other user may
    // replace it, so writing it again by name reaches the same file.
    if (const auto error = platform::overwrite_file(path, bytes))
        throw std::runtime_error("cannot write the temporary file " + path_text(path) + ": " + error->message);
}

}  // namespace quorvel
