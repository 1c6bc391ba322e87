#include "engine/packs/archive_writer.h"

#include "engine/packs/archive_names.h"

#include <archive.h>
#include <archive_entry.h>

#include <ctime>

namespace quorvel::packs {

namespace {

la_ssize_t append(archive*, void* data, const void* buffer, size_t length) {
    auto& out = *static_cast<std::vector<std::uint8_t>*>(data);
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    out.insert(out.end(), bytes, bytes + length);
    return static_cast<la_ssize_t>(length);
}

Failure archive_failure(archive* a) {
    const char* text = archive_error_string(a);
    return fail(FailureKind::refused_by_system, std::string("压缩包写入失败: ") + (text ? text : "未知错误"),
                archive_errno(a));
}

}  // namespace

void ArchiveWriter::Free::operator()(archive* a) const { archive_write_free(a); }

ArchiveWriter::ArchiveWriter(ArchiveKind kind) : kind_(kind), archive_(archive_write_new()) {
    archive* a = archive_.get();
    if (!a) {
        failure_ = "内存不足";
        return;
    }
    const bool set_up =
        kind == ArchiveKind::zip
            // Names in UTF-8 with the flag that says so, which Windows'
            // own zip folders and every unzip read.
            ? archive_write_set_format_zip(a) == ARCHIVE_OK && archive_write_set_options(a, "hdrcharset=UTF-8") == ARCHIVE_OK
            // GNU tar keeps long names and link targets whole (in entries of
            // their own that GNU tar, bsdtar and KDE's installer read), as
            // the bytes they are, UTF-8: libarchive's POSIX tar would
            // convert them from the locale's encoding, which a C locale
            // lacks, or mark every entry in a way GNU tar warns about.
            : archive_write_set_format_gnutar(a) == ARCHIVE_OK && archive_write_add_filter_gzip(a) == ARCHIVE_OK &&
                  // Xcursor files are mostly runs of transparent pixels,
                  // which deflate's fastest level packs nearly as small as
                  // its default does, in a fraction of the time.
                  archive_write_set_filter_option(a, "gzip", "compression-level", "1") == ARCHIVE_OK;
    // The archive goes out as one block at the end; libarchive's padding of
    // the last block to 10 KiB would only add zeros.
    if (!set_up || archive_write_set_bytes_in_last_block(a, 1) != ARCHIVE_OK ||
        archive_write_open2(a, &bytes_, nullptr, append, nullptr, nullptr) != ARCHIVE_OK) {
        const char* text = archive_error_string(a);
        failure_ = text ? text : "无法创建压缩包";
    }
}

ArchiveWriter::~ArchiveWriter() = default;

Outcome<void> ArchiveWriter::add_header(const std::string& path, unsigned type, std::uint64_t size,
                                        const std::string& link_target) {
    if (!failure_.empty()) return fail(FailureKind::refused_by_system, "压缩包写入失败: " + failure_);
    const std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(), archive_entry_free);
    if (!entry) return fail(FailureKind::refused_by_system, "压缩包写入失败: 内存不足");
    if (kind_ == ArchiveKind::zip) {
        detail::set_archive_entry_name(entry.get(), path);
    } else {
        archive_entry_copy_pathname(entry.get(), path.c_str());
    }
    archive_entry_set_filetype(entry.get(), type);
    // Readable by everyone, as an icon theme must be for every program.
    archive_entry_set_perm(entry.get(), type == AE_IFDIR ? 0755 : type == AE_IFLNK ? 0777 : 0644);
    archive_entry_set_mtime(entry.get(), std::time(nullptr), 0);
    if (type == AE_IFLNK) archive_entry_copy_symlink(entry.get(), link_target.c_str());
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(size));
    if (archive_write_header(archive_.get(), entry.get()) != ARCHIVE_OK) return archive_failure(archive_.get());
    return {};
}

Outcome<void> ArchiveWriter::add_file(const std::string& path, std::uint64_t size,
                                      const std::function<void(const Pieces&)>& write) {
    if (auto header = add_header(path, AE_IFREG, size, {}); !header) return header;
    archive* a = archive_.get();
    bool written = true;
    write([&](std::span<const std::uint8_t> piece) {
        written = written && (piece.empty() || archive_write_data(a, piece.data(), piece.size()) ==
                                                   static_cast<la_ssize_t>(piece.size()));
    });
    if (!written) return archive_failure(a);
    return {};
}

Outcome<void> ArchiveWriter::add_folder(const std::string& path) { return add_header(path + "/", AE_IFDIR, 0, {}); }

Outcome<void> ArchiveWriter::add_file(const std::string& path, std::span<const std::uint8_t> bytes) {
    return add_file(path, bytes.size(), [&](const Pieces& out) { out(bytes); });
}

Outcome<void> ArchiveWriter::add_link(const std::string& path, const std::string& target) {
    return add_header(path, AE_IFLNK, 0, target);
}

Outcome<std::vector<std::uint8_t>> ArchiveWriter::finish() {
    if (!failure_.empty()) return fail(FailureKind::refused_by_system, "压缩包写入失败: " + failure_);
    archive* a = archive_.get();
    if (archive_write_close(a) != ARCHIVE_OK) return archive_failure(a);
    return std::move(bytes_);
}

}  // namespace quorvel::packs
