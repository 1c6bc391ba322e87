#include "engine/temporary_files.h"

#include "engine/diagnostics.h"
#include "platform/files.h"
#include "platform/platform.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace quorvel {

TemporaryFiles::~TemporaryFiles() {
    for (const auto& path : paths_) remove(path);
}

std::filesystem::path TemporaryFiles::create(std::string_view suffix) {
    auto made = platform::create_temp_file(platform::os().temp_dir(), suffix);
    if (made.error) throw std::runtime_error("cannot create a temporary file: " + made.error->message);
    paths_.push_back(made.path);
    return made.path;
}

void TemporaryFiles::remove(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

void write_temporary_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    // The name was reserved atomically in a folder where no other user may
    // replace it, so opening it again by name reaches the same file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write the temporary file " + path_text(path));
}

}  // namespace quorvel
