// On Windows libarchive keeps a name it can decode (UTF-16 in 7z, UTF-8-flagged
// zip names, RAR's Unicode names) as UTF-16, and in the "C" locale keeps the
// bytes of any other name as they are (zip names without the flag, which
// Chinese Windows writes in GBK) and widens them byte by byte when asked for
// UTF-16. Any other locale would decode those bytes in the program's code page,
// which is not the one the pack was made in.

#include "engine/packs/archive_names.h"
#include "engine/packs/pack_collector.h"

#include <archive_entry.h>
#include <filesystem>
#include <locale.h>

namespace quorvel::packs::detail {

namespace {

std::string utf8_of(const wchar_t* wide) {
    const std::u8string text = std::filesystem::path(wide).u8string();
    return {text.begin(), text.end()};
}

}  // namespace

struct ArchiveNameLocale::Saved {
    int thread_mode = 0;
    std::string locale;
};

ArchiveNameLocale::ArchiveNameLocale() : saved_(std::make_unique<Saved>()) {
    // A locale of this thread's own, so other threads keep theirs.
    saved_->thread_mode = ::_configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
    if (const char* current = ::setlocale(LC_CTYPE, nullptr)) saved_->locale = current;
    ::setlocale(LC_CTYPE, "C");
}

ArchiveNameLocale::~ArchiveNameLocale() {
    if (!saved_->locale.empty()) ::setlocale(LC_CTYPE, saved_->locale.c_str());
    ::_configthreadlocale(saved_->thread_mode);
}

std::optional<std::string> archive_entry_name(archive_entry* entry) {
    const wchar_t* wide = archive_entry_pathname_w(entry);
    if (!wide) return std::nullopt;
    std::string bytes;
    for (const wchar_t* c = wide; *c; ++c) {
        // Only a name libarchive decoded holds characters past one byte.
        if (static_cast<unsigned>(*c) > 0xFF) return utf8_of(wide);
        bytes += static_cast<char>(*c);
    }
    if (auto text = text_of_name(bytes)) return text;
    // A decoded name of Latin-1 letters only ("café.cur" flagged UTF-8) looks
    // like bytes here; when they read as neither UTF-8 nor GB 18030, that is
    // what they were.
    return utf8_of(wide);
}

void set_archive_entry_name(archive_entry* entry, const std::string& utf8) {
    archive_entry_copy_pathname_w(entry, std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).c_str());
}

}  // namespace quorvel::packs::detail
