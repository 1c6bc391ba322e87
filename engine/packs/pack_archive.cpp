// Archives through libarchive, from memory, every byte that comes out of
// them counted against the pack's limits as it comes.

#include "engine/packs/archive_names.h"
#include "engine/packs/pack_collector.h"
#include "engine/packs/pack_source.h"
#include "engine/packs/xcursor_theme.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace quorvel::packs {

namespace {

using detail::pack_error;

// How much of the archive libarchive gets per read, and how much of an
// entry it hands out at a time.
constexpr std::size_t BLOCK_BYTES = 64 << 10;

struct MemoryArchive {
    std::span<const std::uint8_t> bytes;
    std::int64_t position = 0;
};

la_ssize_t read_block(archive*, void* data, const void** block) {
    auto& source = *static_cast<MemoryArchive*>(data);
    const auto size = static_cast<std::int64_t>(source.bytes.size());
    const auto count = std::min<std::int64_t>(BLOCK_BYTES, size - source.position);
    *block = source.bytes.data() + source.position;
    source.position += count;
    return static_cast<la_ssize_t>(count);
}

la_int64_t seek_to(archive*, void* data, la_int64_t offset, int whence) {
    auto& source = *static_cast<MemoryArchive*>(data);
    const auto size = static_cast<std::int64_t>(source.bytes.size());
    const std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? source.position : size;
    const std::int64_t target = base + offset;
    if (target < 0 || target > size) return ARCHIVE_FATAL;
    source.position = target;
    return target;
}

la_int64_t skip_ahead(archive* a, void* data, la_int64_t request) {
    auto& source = *static_cast<MemoryArchive*>(data);
    const auto count = std::min<std::int64_t>(request, static_cast<std::int64_t>(source.bytes.size()) - source.position);
    return seek_to(a, data, count, SEEK_CUR) < 0 ? 0 : count;
}

struct ArchiveFree {
    void operator()(archive* a) const { archive_read_free(a); }
};

platform::Error damaged() { return pack_error(PACK_DAMAGED, "压缩包已损坏或不完整，请重新下载"); }

// A 7z that encrypts its list of names too fails on its first header, and
// only libarchive's account of encryption tells that from damage.
platform::Error damaged_or_encrypted(archive* a) {
    if (archive_read_has_encrypted_entries(a) > 0) {
        return pack_error(PACK_ENCRYPTED, "压缩包已加密（需要密码），无法读取");
    }
    return damaged();
}

// Why an entry that is not a regular file is not taken; nothing for a file.
std::optional<std::string> kind_refusal(archive_entry* entry) {
    if (archive_entry_hardlink(entry)) return "硬链接，未读取";
    switch (archive_entry_filetype(entry)) {
        case AE_IFREG: return std::nullopt;
        case AE_IFLNK: return "符号链接，未跟随";
        case AE_IFCHR:
        case AE_IFBLK: return "设备文件，未读取";
        case AE_IFIFO: return "命名管道，未读取";
        case AE_IFSOCK: return "套接字，未读取";
        default: return "不是普通文件";
    }
}

// What is done with one entry: taken under `path`, read past (a folder), or
// skipped for `reason`.
struct Decision {
    enum { take, folder, skip, link } action;
    std::string path;
    std::string reason;  // for a link: its target
};

std::optional<std::string> link_target(archive_entry* entry) {
    if (const char* utf8 = archive_entry_symlink_utf8(entry)) return std::string(utf8);
    const char* bytes = archive_entry_symlink(entry);
    if (!bytes) return std::nullopt;
    return detail::text_of_name(bytes);
}

Decision decide(archive_entry* entry, int header_status, const PackLimits& limits) {
    const auto name = detail::archive_entry_name(entry);
    if (!name) return {Decision::skip, "?", "名称无法识别"};
    if (header_status != ARCHIVE_OK && header_status != ARCHIVE_WARN) return {Decision::skip, *name, "无法读取此项"};
    if (archive_entry_filetype(entry) == AE_IFDIR && !archive_entry_hardlink(entry)) return {Decision::folder, {}, {}};
    if (archive_entry_filetype(entry) == AE_IFLNK && !archive_entry_hardlink(entry)) {
        auto path = detail::entry_path(*name, limits.max_depth);
        auto target = link_target(entry);
        if (path.refusal.empty() && target) return {Decision::link, std::move(path.path), std::move(*target)};
    }
    if (auto refusal = kind_refusal(entry)) return {Decision::skip, *name, std::move(*refusal)};
    if (archive_entry_is_encrypted(entry)) return {Decision::skip, *name, "已加密，无法读取"};
    auto path = detail::entry_path(*name, limits.max_depth);
    if (!path.refusal.empty()) return {Decision::skip, std::move(path.path), std::move(path.refusal)};
    return {Decision::take, std::move(path.path), {}};
}

enum class DataOutcome { read, too_large, failed };

// Reads the entry's data, all of it, into `kept` (or nowhere when null):
// every byte libarchive decompresses passes the pack's limits, whether it is
// kept or not. `archive_bytes` is the size of the whole archive.
platform::Result<DataOutcome> read_data(archive* a, std::uint64_t archive_bytes, detail::PackCollector& collector,
                                        std::vector<std::uint8_t>* kept) {
    const PackLimits& limits = collector.limits();
    std::vector<std::uint8_t> buffer(BLOCK_BYTES);
    bool too_large = false;
    for (;;) {
        const la_ssize_t count = archive_read_data(a, buffer.data(), buffer.size());
        if (count == 0) return too_large ? DataOutcome::too_large : DataOutcome::read;
        if (count == ARCHIVE_FATAL) return damaged();
        if (count < 0) return DataOutcome::failed;
        if (auto error = collector.count_bytes(static_cast<std::uint64_t>(count))) return *error;
        if (collector.total_bytes() > limits.ratio_grace_bytes &&
            collector.total_bytes() / std::max<std::uint64_t>(archive_bytes, 1) >= limits.max_ratio) {
            return pack_error(PACK_COMPRESSION_BOMB, "压缩包解压后的大小异常（疑似压缩炸弹），已停止读取");
        }
        if (!kept) continue;
        if (kept->size() + static_cast<std::size_t>(count) > limits.max_entry_bytes) {
            too_large = true;
            *kept = {};
            kept = nullptr;
            continue;
        }
        kept->insert(kept->end(), buffer.begin(), buffer.begin() + count);
    }
}

}  // namespace

platform::Result<PackSource> read_pack_archive(std::span<const std::uint8_t> bytes, std::string name,
                                               const PackLimits& limits) {
    detail::ArchiveNameLocale name_locale;
    std::unique_ptr<archive, ArchiveFree> reader(archive_read_new());
    if (!reader) return pack_error(PACK_UNREADABLE, "内存不足，无法读取压缩包");
    archive* a = reader.get();
    // Only what cursor packs and Xcursor themes come in; a bare compressed
    // stream is no pack.
    archive_read_support_format_zip(a);
    archive_read_support_format_7zip(a);
    archive_read_support_format_rar(a);
    archive_read_support_format_rar5(a);
    archive_read_support_format_tar(a);
    // A decompressor that is not built in, libarchive would run as an
    // outside program on the pack: such a build does not read that form.
    if (archive_zlib_version()) archive_read_support_filter_gzip(a);
    if (archive_liblzma_version()) archive_read_support_filter_xz(a);
    if (archive_bzlib_version()) archive_read_support_filter_bzip2(a);
    MemoryArchive source{bytes};
    archive_read_set_read_callback(a, read_block);
    archive_read_set_seek_callback(a, seek_to);
    archive_read_set_skip_callback(a, skip_ahead);
    archive_read_set_callback_data(a, &source);
    if (archive_read_open1(a) != ARCHIVE_OK) return detail::not_a_pack();

    PackSource pack;
    pack.name = std::move(name);
    detail::PackCollector collector(pack, limits);
    for (;;) {
        archive_entry* entry = nullptr;
        const int status = archive_read_next_header(a, &entry);
        if (status == ARCHIVE_EOF) break;
        if (status == ARCHIVE_FATAL) return damaged_or_encrypted(a);
        if (auto error = collector.count_entry()) return *error;
        Decision decision = decide(entry, status, limits);
        std::vector<std::uint8_t> data;
        // libarchive reads no encrypted data: asking for it only fails, and
        // in a 7z fails the archive as a whole, as if it were damaged.
        const auto outcome = archive_entry_is_encrypted(entry)
                                 ? platform::Result<DataOutcome>(DataOutcome::failed)
                                 : read_data(a, bytes.size(), collector, decision.action == Decision::take ? &data : nullptr);
        if (!outcome) return outcome.error();
        if (decision.action == Decision::folder) continue;
        if (decision.action == Decision::link) {
            collector.link(std::move(decision.path), std::move(decision.reason));
        } else if (decision.action == Decision::skip) {
            collector.skip(std::move(decision.path), std::move(decision.reason));
        } else if (*outcome == DataOutcome::failed) {
            collector.skip(std::move(decision.path), "无法解压（数据损坏或压缩方式不受支持）");
        } else if (*outcome == DataOutcome::too_large) {
            collector.skip(std::move(decision.path), collector.too_large_reason());
        } else {
            collector.take(std::move(decision.path), std::move(data));
        }
    }
    detail::take_xcursor_theme(pack);
    return pack;
}

}  // namespace quorvel::packs
