#include "tests/packs/archive_fixtures.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <stdexcept>

namespace quorvel::testing {

namespace {

la_ssize_t append(archive*, void* data, const void* block, std::size_t size) {
    auto& bytes = *static_cast<std::vector<std::uint8_t>*>(data);
    const auto* first = static_cast<const std::uint8_t*>(block);
    bytes.insert(bytes.end(), first, first + size);
    return static_cast<la_ssize_t>(size);
}

void check(int status, archive* a) {
    if (status < ARCHIVE_WARN) throw std::runtime_error(archive_error_string(a));
}

std::uint32_t crc32_of(const std::string& data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

void put_text(std::vector<std::uint8_t>& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

}  // namespace

std::vector<std::uint8_t> write_archive(ArchiveFormat format, const std::vector<FixtureEntry>& entries) {
    std::vector<std::uint8_t> bytes;
    const std::unique_ptr<archive, int (*)(archive*)> writer(archive_write_new(), archive_write_free);
    archive* a = writer.get();
    if (format == ArchiveFormat::tar_gzip || format == ArchiveFormat::tar_xz || format == ArchiveFormat::tar_bzip2) {
        check(archive_write_set_format_pax_restricted(a), a);
        check(format == ArchiveFormat::tar_gzip ? archive_write_add_filter_gzip(a)
              : format == ArchiveFormat::tar_xz ? archive_write_add_filter_xz(a)
                                                : archive_write_add_filter_bzip2(a),
              a);
    } else if (format != ArchiveFormat::seven_zip) {
        check(archive_write_set_format_zip(a), a);
        check(archive_write_set_options(a, "zip:compression=deflate"), a);
        if (format == ArchiveFormat::zip_encrypted) {
            check(archive_write_set_options(a, "zip:encryption=zipcrypt"), a);
            check(archive_write_set_passphrase(a, "quorvel"), a);
        }
    } else {
        check(archive_write_set_format_7zip(a), a);
    }
    // Whole blocks would pad the end of the archive with zeros.
    check(archive_write_set_bytes_in_last_block(a, 1), a);
    check(archive_write_open2(a, &bytes, nullptr, append, nullptr, nullptr), a);
    for (const auto& fixture : entries) {
        const std::unique_ptr<archive_entry, void (*)(archive_entry*)> owned(archive_entry_new(), archive_entry_free);
        archive_entry* entry = owned.get();
        archive_entry_set_pathname(entry, fixture.name.c_str());
        archive_entry_set_mode(entry, fixture.mode);
        archive_entry_set_mtime(entry, 1700000000, 0);
        const bool link = (fixture.mode & AE_IFMT) == AE_IFLNK;
        const bool file = (fixture.mode & AE_IFMT) == AE_IFREG;
        if (link) archive_entry_set_symlink(entry, fixture.data.c_str());
        archive_entry_set_size(entry, file ? static_cast<la_int64_t>(fixture.data.size()) : 0);
        check(archive_write_header(a, entry), a);
        if (file && !fixture.data.empty()) {
            const auto written = archive_write_data(a, fixture.data.data(), fixture.data.size());
            if (written != static_cast<la_ssize_t>(fixture.data.size())) throw std::runtime_error("short write");
        }
    }
    check(archive_write_close(a), a);
    return bytes;
}

std::vector<std::uint8_t> write_stored_zip(const std::vector<StoredZipEntry>& entries) {
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> directory;
    for (const auto& entry : entries) {
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        const unsigned flags = entry.utf8_flag ? 0x0800 : 0;
        const std::uint32_t crc = crc32_of(entry.data);
        const auto size = static_cast<std::uint32_t>(entry.data.size());
        const auto name_length = static_cast<unsigned>(entry.name.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, flags);
        put16(out, 0);       // stored
        put16(out, 0);       // time
        put16(out, 0x21);    // date: 1980-01-01
        put32(out, crc);
        put32(out, size);
        put32(out, size);
        put16(out, name_length);
        put16(out, 0);
        put_text(out, entry.name);
        put_text(out, entry.data);

        put32(directory, 0x02014b50);
        put16(directory, entry.unix_mode ? 0x0314 : 20);  // made by: Unix, or MS-DOS
        put16(directory, 20);
        put16(directory, flags);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0x21);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, name_length);
        put16(directory, 0);  // extra
        put16(directory, 0);  // comment
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        put32(directory, static_cast<std::uint32_t>(entry.unix_mode) << 16);
        put32(directory, offset);
        put_text(directory, entry.name);
    }
    const auto directory_offset = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<unsigned>(entries.size()));
    put16(out, static_cast<unsigned>(entries.size()));
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directory_offset);
    put16(out, 0);
    return out;
}

}  // namespace quorvel::testing

namespace quorvel::testing {

std::vector<ReadEntry> read_archive(const std::vector<std::uint8_t>& bytes) {
    const std::unique_ptr<archive, int (*)(archive*)> a(archive_read_new(), archive_read_free);
    archive_read_support_format_all(a.get());
    archive_read_support_filter_all(a.get());
    if (archive_read_open_memory(a.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) return {};
    std::vector<ReadEntry> entries;
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK) {
        ReadEntry read;
        // A tar's names are the bytes they were written as, UTF-8; asked
        // for UTF-8, libarchive would read them in the system's code page.
        // A zip's flagged names have no such bytes in a C locale or a
        // Windows code page, and come as UTF-8.
        const char* name = archive_entry_pathname(entry);
        if (!name) name = archive_entry_pathname_utf8(entry);
        read.name = name ? name : "";
        read.type = archive_entry_filetype(entry);
        if (const char* link = archive_entry_symlink_utf8(entry)) read.link = link;
        std::uint8_t buffer[16384];
        la_ssize_t got = 0;
        while ((got = archive_read_data(a.get(), buffer, sizeof buffer)) > 0) read.data.insert(read.data.end(), buffer, buffer + got);
        if (got < 0) return {};
        entries.push_back(std::move(read));
    }
    return status == ARCHIVE_EOF ? entries : std::vector<ReadEntry>{};
}

}  // namespace quorvel::testing
