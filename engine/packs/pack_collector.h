#pragma once

// What the folder and archive readers share: how names become pack paths,
// and the account of entries and bytes that enforces PackLimits.

#include "engine/packs/pack_source.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>

namespace quorvel::packs::detail {

platform::Error pack_error(int code, std::string message, bool access_denied = false);
platform::Error not_a_pack();

// A name's bytes as UTF-8: valid UTF-8 as it is, else read as GB 18030 (Chinese
// Windows writes zip names and file names in GBK); nothing when neither fits.
std::optional<std::string> text_of_name(std::string_view bytes);

// A name from a pack as a path below the pack's top, or why it is refused:
// "..", an absolute path, a drive letter or any other ':', nothing left, or
// more than `max_depth` folders.
struct EntryPath {
    std::string path;     // when refused: the name with '/' for '\\', to show
    std::string refusal;  // empty when the path is taken
};
EntryPath entry_path(std::string_view name, std::size_t max_depth);

// "64 MB", "256 KB", or bytes for the small limits of tests.
std::string size_text(std::uint64_t bytes);

class PackCollector {
public:
    PackCollector(PackSource& source, const PackLimits& limits) : source_(source), limits_(limits) {}

    // One more entry of any kind; the error once there are too many.
    std::optional<platform::Error> count_entry();
    // Bytes read or decompressed, kept or not; the error once too many.
    std::optional<platform::Error> count_bytes(std::uint64_t bytes);
    std::uint64_t total_bytes() const { return total_bytes_; }

    void skip(std::string path, std::string reason);
    // A symbolic link, not followed: skipped as one, and kept with its target
    // for a theme to look its aliases up.
    void link(std::string path, std::string target);
    // Takes the file, unless a file of the same path was taken before.
    void take(std::string path, std::vector<std::uint8_t> bytes);
    // The reason given for a file over max_entry_bytes.
    std::string too_large_reason() const;

    const PackLimits& limits() const { return limits_; }

private:
    PackSource& source_;
    const PackLimits& limits_;
    std::size_t entries_ = 0;
    std::uint64_t total_bytes_ = 0;
    std::unordered_set<std::string> taken_;
};

// Reads `folder` recursively into `collector`, never following a link.
std::optional<platform::Error> read_folder(const std::filesystem::path& folder, PackCollector& collector);

// Reads an Xcursor theme's folder: its index.theme and its cursors/ folder
// (below `cursors`, which is a folder and no link), nothing else.
std::optional<platform::Error> read_theme_folder(const std::filesystem::path& folder, const std::filesystem::path& cursors,
                                                 PackCollector& collector);

// Reads from `folder` only the files at `paths` ('/'-separated, relative to
// it, ASCII letters lowered), each part matched in any letter case, as
// Windows finds them; nothing else of the folder is opened or counted.
std::optional<platform::Error> read_named_files(const std::filesystem::path& folder,
                                                const std::set<std::string>& paths, PackCollector& collector);

}  // namespace quorvel::packs::detail
