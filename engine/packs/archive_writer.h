#pragma once

// An archive built in memory with libarchive: a zip, or a tar compressed
// with gzip, of files, folders and relative links.

#include "formats/outcome.h"

#include <cstdint>
#include <functional>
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
    // A file of `size` bytes that `write` hands over in pieces, so it is
    // never held whole: a theme's largest Xcursor file is a quarter of a GiB.
    using Pieces = std::function<void(std::span<const std::uint8_t>)>;
    Outcome<void> add_file(const std::string& path, std::uint64_t size, const std::function<void(const Pieces&)>& write);

    // The whole archive; the writer takes nothing more afterwards.
    Outcome<std::vector<std::uint8_t>> finish();

private:
    struct Free {
        void operator()(archive* a) const;
    };
    // The entry's header; its `size` bytes of data follow.
    Outcome<void> add_header(const std::string& path, unsigned type, std::uint64_t size, const std::string& link_target);

    ArchiveKind kind_;
    // Before the archive, so it outlives it: freeing an archive that was not
    // finished still writes its last block here.
    std::vector<std::uint8_t> bytes_;
    std::unique_ptr<archive, Free> archive_;
    std::string failure_;  // set when the writer could not be opened
};

}  // namespace quorvel::packs
