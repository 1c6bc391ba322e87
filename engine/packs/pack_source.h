#pragma once

// A cursor pack's files read into memory, from a folder, an archive or the
// folder of an .inf file. A pack is outside input: nothing of it is ever
// written anywhere here, every name is checked before it is taken, and every
// limit is counted on what is really read, never on what a header claims.

#include "platform/error.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvel::packs {

struct PackFile {
    // Relative to the pack's top, '/'-separated, UTF-8, as the pack names it
    // (case kept; a leading "./" and empty or "." parts dropped, a Windows
    // '\' read as a separator).
    std::string path;
    std::vector<std::uint8_t> bytes;
};

struct SkippedEntry {
    std::string path;    // as far as it could be read
    std::string reason;  // short, for the user, in Chinese
};

// A symbolic link as the pack stores it. It is never followed on the disk;
// only an Xcursor theme's aliases are looked up, among the pack's own files.
struct PackLink {
    std::string path;    // as PackFile::path
    std::string target;  // as stored: relative to the link's folder, or absolute
};

// What an Xcursor theme (its index.theme and cursors/ folder) brings, once its
// cursors are turned into Windows cursors: `files` then holds those alone,
// under their paths in the theme, and `skipped` what was left out.
struct XcursorTheme {
    std::string name;      // index.theme's Name, else the theme folder's name
    std::string comment;   // index.theme's Comment
    std::string inherits;  // index.theme's Inherits: where X finds the cursors it lacks
    // Per cursor kind, in X_CURSOR_NAMES order, the file serving it.
    std::vector<std::pair<std::uint32_t, std::string>> roles;
    // What the conversion of a file taken left out (a size above 256 pixels),
    // with the file's path.
    std::vector<SkippedEntry> notes;
};

struct PackSource {
    std::string name;                        // the folder's name, or the archive's without its extension
    std::vector<PackFile> files;             // regular files only, in the pack's order
    std::vector<SkippedEntry> skipped;       // every file-like entry not taken, with why; folders are not listed
    std::optional<std::string> chosen_inf;   // when an .inf was opened: its path within `files`
    std::vector<PackLink> links;             // every link, each also in `skipped` unless a theme takes it
    std::optional<XcursorTheme> xcursor;     // set when the pack is an Xcursor theme
};

// What one pack may cost. A real cursor pack is some twenty .cur/.ani files,
// an install.inf and a preview or two: a few MB in all, rarely over 20 MB even
// with large animated cursors, a handful of folders deep. "Collections" of
// many packs in one archive reach a few thousand files. The limits sit far
// above that and far below what would hurt the machine.
struct PackLimits {
    // The archive file itself is read whole into memory first.
    std::uint64_t max_archive_bytes = 256u << 20;
    // Everything decompressed or read, files skipped along the way included:
    // passing it fails the read.
    std::uint64_t max_total_bytes = 256u << 20;
    // One file; a larger one is skipped. An .ani of many 256 x 256 frames
    // stays well below it.
    std::uint64_t max_entry_bytes = 64u << 20;
    // Entries of every kind, folders included: passing it fails the read.
    std::size_t max_entries = 10000;
    // Folder levels below the pack's top; deeper entries are skipped.
    std::size_t max_depth = 16;
    // Bytes produced per byte of the whole archive, checked once more than
    // ratio_grace_bytes have come out. Cursor bitmaps are mostly transparent
    // and compress 10 to 50 times, whole packs much less, but a pack of
    // flat-colour frames at 256 pixels in a solid 7z comes out some 400 times
    // larger; a bomb's zeros come out 1000 times (deflate) to many thousand
    // times (LZMA) larger, and are stopped there instead of at
    // max_total_bytes. Set against the whole archive rather than what has
    // been read of it, so that a solid archive's flat stretches, however they
    // are ordered, count no more than the pack as a whole.
    std::uint64_t max_ratio = 600;
    std::uint64_t ratio_grace_bytes = 16u << 20;
};

// Error codes of read_pack_source; the message is for the user, in Chinese.
// access_denied is set when the system refused for lack of rights.
enum PackErrorCode : int {
    PACK_NOT_FOUND = 1,
    PACK_NOT_A_PACK,         // not a folder, a known archive or an .inf file
    PACK_UNREADABLE,         // the path, or the opened .inf itself, could not be read
    PACK_DAMAGED,            // an archive cut short or broken
    PACK_TOO_LARGE,          // max_archive_bytes or max_total_bytes passed
    PACK_TOO_MANY_ENTRIES,   // max_entries passed
    PACK_COMPRESSION_BOMB,   // max_ratio passed
    PACK_ENCRYPTED,          // an archive that hides even its names behind a password
};

// `path`: a folder (read recursively, never following a link), an archive
// (zip, 7z, RAR, or a tar plain or compressed with gzip, xz or bzip2, known by
// its content, whatever its name) or an .inf file (it and the files it names
// are read from its folder, and chosen_inf names it).
//
// A folder or archive holding an Xcursor theme (xcursor_theme.h) gives its
// cursors as Windows cursors, with `xcursor` set. A folder that holds
// cursors/ itself is read for its index.theme and cursors/ alone, so an
// installed theme whose folder also holds thousands of icons reads quickly.
platform::Result<PackSource> read_pack_source(const std::filesystem::path& path, const PackLimits& limits = {});

// An archive already in memory; `name` becomes PackSource::name as it is.
platform::Result<PackSource> read_pack_archive(std::span<const std::uint8_t> archive, std::string name,
                                               const PackLimits& limits = {});

}  // namespace quorvel::packs
