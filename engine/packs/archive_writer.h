#pragma once

// An archive built in memory with libarchive: a zip, or a tar compressed
// with gzip, of files, folders and relative links.

#include "formats/outcome.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct archive;

namespace quorvel::packs {

enum class ArchiveKind { zip, tar_gz };

class ArchiveWriter {
public:
    explicit ArchiveWriter(ArchiveKind kind);
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    // Paths are UTF-8 and '/'-separated; each is stored as written.
    Outcome<void> add_folder(const std::string& path);
    Outcome<void> add_file(const std::string& path, std::span<const std::uint8_t> bytes);
    Outcome<void> add_link(const std::string& path, const std::string& target);

    // The whole archive; the writer takes nothing more afterwards.
    Outcome<std::vector<std::uint8_t>> finish();

private:
    struct Free {
        void operator()(archive* a) const;
    };
    Outcome<void> add(const std::string& path, unsigned type, std::span<const std::uint8_t> bytes,
                      const std::string& link_target);

    ArchiveKind kind_;
    std::unique_ptr<archive, Free> archive_;
    std::vector<std::uint8_t> bytes_;
    std::string failure_;  // set when the writer could not be opened
};

}  // namespace quorvel::packs
