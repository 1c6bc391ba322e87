// Under a UTF-8 locale libarchive turns every name whose charset it knows
// (UTF-16 in 7z, UTF-8-flagged zip names, RAR's Unicode names) into UTF-8, and
// leaves the bytes of the rest as they are: zip names without the flag, which
// Chinese Windows writes in GBK.

#include "engine/packs/archive_names.h"
#include "engine/packs/pack_collector.h"

#include <archive_entry.h>
#include <locale.h>

namespace quorvel::packs::detail {

struct ArchiveNameLocale::Saved {
    locale_t utf8 = nullptr;
    locale_t previous = nullptr;
};

ArchiveNameLocale::ArchiveNameLocale() : saved_(std::make_unique<Saved>()) {
    // The thread's own locale: the program's global one (LC_ALL may be "C")
    // stays untouched for every other thread.
    saved_->utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (saved_->utf8) saved_->previous = ::uselocale(saved_->utf8);
}

ArchiveNameLocale::~ArchiveNameLocale() {
    if (!saved_->utf8) return;
    ::uselocale(saved_->previous);
    ::freelocale(saved_->utf8);
}

std::optional<std::string> archive_entry_name(archive_entry* entry) {
    // In a UTF-8 locale this fails exactly for names that are not UTF-8.
    if (const char* utf8 = archive_entry_pathname_utf8(entry)) return std::string(utf8);
    const char* bytes = archive_entry_pathname(entry);
    if (!bytes) return std::nullopt;
    return text_of_name(bytes);
}

void set_archive_entry_name(archive_entry* entry, const std::string& utf8) {
    archive_entry_set_pathname_utf8(entry, utf8.c_str());
}

}  // namespace quorvel::packs::detail
