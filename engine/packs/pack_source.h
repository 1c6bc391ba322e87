#pragma once

// A cursor pack's files, read into memory from a folder or an archive.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::packs {

struct PackFile {
    std::string path;  // relative, '/'-separated UTF-8, case kept
    std::vector<std::uint8_t> bytes;
};

struct SkippedEntry {
    std::string path;
    std::string reason;  // short Chinese text
};

struct PackSource {
    std::string name;  // folder name, or archive name without its extension
    std::vector<PackFile> files;
    std::vector<SkippedEntry> skipped;      // entries the reader refused, with why
    std::optional<std::string> chosen_inf;  // the .inf the user opened, as a path within files
};

}  // namespace quorvel::packs
