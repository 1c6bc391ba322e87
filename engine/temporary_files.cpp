/*
 * Hands out scratch files to one owner, whose list of handles decides how long each file exists
 * and which paths may be filled.
 */
#include "engine/temporary_files.h"

#include "engine/diagnostics.h"
#include "platform/platform.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace quorvel {

std::filesystem::path TemporaryFiles::create(std::string_view suffix) {
    const auto folder = platform::os().temp_dir();
    // Leftovers are swept once per object, just before its first file is made.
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
    // Dropping the handle removes the file; a path not in the list is ignored.
    std::erase_if(files_, [&](const platform::ScratchFile& file) { return file.path() == path; });
}

void TemporaryFiles::fill(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) const {
    const auto file = std::find_if(files_.begin(), files_.end(),
                                   [&](const platform::ScratchFile& made) { return made.path() == path; });
    // An unknown or already removed path is a caller's mistake, hence logic_error and not the
    // runtime_error of a failed write.
    if (file == files_.end()) throw std::logic_error("not a temporary file of this call: " + path_text(path));
    if (const auto error = file->fill(bytes))
        throw std::runtime_error("cannot write the temporary file " + path_text(path) + ": " + error->message);
}

}  // namespace quorvel
