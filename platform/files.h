#pragma once

// File operations with the safety rules every writer of the program follows:
// whole files replace their target atomically, probe files never follow links,
// temporary files are created under fresh names.

#include "platform/error.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace quorvel::platform {

// Writes `bytes` to a new file beside `target` and renames it over `target`,
// so a failure at any step leaves the previous file (or nothing) in place.
// An existing target that may not be written is refused with the error that
// opening it for writing gives; one that is not a regular file (a folder, a
// device, a pipe, or a link to one of those) is refused as well. A link to a
// regular file, or a dangling one, is itself replaced; what it points to is
// never touched.
//
// The new file is a part named PART_PREFIX + a fresh ending, marked as this
// program's until it is renamed. Before writing, the parts in the folder that
// carry the mark and that no running writer holds, left by runs that were
// killed, are removed; a user's file with a name like theirs never is.
inline constexpr std::string_view PART_PREFIX = "quorvel-part-";
std::optional<Error> write_file_atomically(const std::filesystem::path& target,
                                           std::span<const std::uint8_t> bytes);

// The same without tidying the folder: for a folder that is not the program's
// to tidy, such as one that only gets an icon.
std::optional<Error> write_file_atomically_leaving_folder_alone(const std::filesystem::path& target,
                                                                std::span<const std::uint8_t> bytes);

// Nothing when `folder` is a folder (or a link to one) that the program may
// keep its files in: on POSIX both the name and the folder must belong to
// this user, since a folder or link another user made first would hand them
// what is written there. On Windows only that it is a folder: the places
// looked at are the user's own, and a folder an elevated run made belongs to
// the Administrators group, not to the user who made it.
std::optional<Error> check_own_folder(const std::filesystem::path& folder);

// Creates or truncates `path` without following a symbolic link, writes
// `content`, closes and deletes it: the write-permission probe.
std::optional<Error> probe_write(const std::filesystem::path& path, std::string_view content);

// Creates a new, empty file with a fresh name ending in `suffix` in `folder`;
// the name is reserved atomically, so no other process can claim it first.
Result<std::filesystem::path> create_temp_file(const std::filesystem::path& folder, std::string_view suffix);

// A scratch file: a new, empty file named SCRATCH_PREFIX + a fresh ending +
// a suffix, marked as this program's and held for as long as the object
// lives, then removed. One that a run killed while holding it left behind is
// removed by remove_stale_scratch_files; one that a running process holds, or
// that lacks the mark, stays.
inline constexpr std::string_view SCRATCH_PREFIX = "quorvel-scratch-";
class ScratchFile {
public:
    static Result<ScratchFile> create(const std::filesystem::path& folder, std::string_view suffix);
    ScratchFile(ScratchFile&& other) noexcept : path_(std::move(other.path_)), hold_(other.hold_) { other.hold_ = -1; }
    ScratchFile& operator=(ScratchFile&& other) noexcept {
        if (this != &other) {
            remove();
            path_ = std::move(other.path_);
            hold_ = other.hold_;
            other.hold_ = -1;
        }
        return *this;
    }
    ~ScratchFile() { remove(); }

    const std::filesystem::path& path() const { return path_; }
    // Replaces the contents. On POSIX through the descriptor that holds the
    // file: opened again by name and truncated, it would be written out to
    // the disk when closed (ext4 guards a file replaced by truncation so),
    // which a file removed a moment later has no use for.
    std::optional<Error> fill(std::span<const std::uint8_t> bytes) const;

private:
    ScratchFile(std::filesystem::path path, std::intptr_t hold) : path_(std::move(path)), hold_(hold) {}
    void remove() noexcept;

    std::filesystem::path path_;
    std::intptr_t hold_;  // the descriptor or handle that holds it; -1 once moved from
};
void remove_stale_scratch_files(const std::filesystem::path& folder);

// Renames the file or folder `from` to `to` unless something already has
// the name `to` (on Windows, in any letter case): then nothing changes and
// the result is false. What is there is never replaced, not even an empty
// folder, and no other process can slip one in between a check and the
// rename.
Result<bool> rename_if_free(const std::filesystem::path& from, const std::filesystem::path& to);

// Makes `folder` exist as a folder, with any missing parents; the value
// says whether it was there already. A file (or anything else) in its place
// is refused as the system refuses a folder made over a file. The error's
// text is the C++ library's for its code on every system.
Result<bool> make_folder(const std::filesystem::path& folder);

// Moves the file or folder `path` to the user's wastebasket, from which the
// user can take it back: the Recycle Bin on Windows (the shell's undoable
// delete), the freedesktop trash under $XDG_DATA_HOME/Trash elsewhere, when
// `path` is on the same file system. False, with nothing moved, where there
// is no wastebasket for it.
Result<bool> move_to_wastebasket(const std::filesystem::path& path);

// Whether `error` says the disk or the user's quota is full (ENOSPC and
// EDQUOT; ERROR_DISK_FULL and ERROR_HANDLE_DISK_FULL on Windows).
bool is_disk_full(const Error& error);

// The text of a std::error_code as an Error value.
Error error_from(const std::error_code& code);

}  // namespace quorvel::platform
