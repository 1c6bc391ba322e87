#pragma once

// Entry names out of libarchive. libarchive converts names between the
// archive's charset and the C library's current locale, which differs between
// machines and programs; the backend file the build picks (POSIX or Win32)
// fixes that locale for the read and turns what libarchive holds into UTF-8.

#include <memory>
#include <optional>
#include <string>

struct archive_entry;

namespace quorvel::packs::detail {

// For as long as it lives, libarchive converts names on this thread the same
// way whatever locale the program runs in.
class ArchiveNameLocale {
public:
    ArchiveNameLocale();
    ~ArchiveNameLocale();
    ArchiveNameLocale(const ArchiveNameLocale&) = delete;
    ArchiveNameLocale& operator=(const ArchiveNameLocale&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

// The entry's name as UTF-8: the archive's own Unicode name where it has one
// (a zip name flagged UTF-8, 7z, RAR 5, RAR 4's Unicode names), else its bytes
// through text_of_name. Nothing when it cannot be read as text.
std::optional<std::string> archive_entry_name(archive_entry* entry);

// Gives an entry to be written the name `utf8`, to be stored as Unicode (a
// zip's UTF-8-flagged name), whatever the locale: on Windows through
// UTF-16, which libarchive turns into UTF-8 whatever the code page holds.
void set_archive_entry_name(archive_entry* entry, const std::string& utf8);

}  // namespace quorvel::packs::detail
