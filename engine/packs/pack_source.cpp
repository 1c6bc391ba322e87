#include "engine/packs/pack_source.h"

#include "engine/input_file.h"
#include "engine/packs/pack_collector.h"
#include "platform/utf8.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace quorvel::packs {

namespace {

namespace fs = std::filesystem;
using detail::pack_error;

std::string lower_ascii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string name_of(const fs::path& path) {
    const std::string bytes = platform::utf8_of(path.filename());
    return detail::text_of_name(bytes).value_or(bytes);
}

// "Pack.zip" -> "Pack", "Pack.part1.rar" -> "Pack"; any other name, such as
// "Pack v1.2" without an extension, stays whole.
std::string archive_name(const fs::path& path) {
    std::string name = name_of(path);
    for (const std::string_view extension : {".zip", ".7z", ".rar"}) {
        if (name.size() > extension.size() && lower_ascii(name).ends_with(extension)) {
            name.resize(name.size() - extension.size());
            const auto part = lower_ascii(name).rfind(".part");
            if (part != std::string::npos && part + 5 < name.size() &&
                std::all_of(name.begin() + static_cast<std::ptrdiff_t>(part + 5), name.end(),
                            [](unsigned char c) { return std::isdigit(c); })) {
                name.resize(part);
            }
            break;
        }
    }
    return name;
}

platform::Result<PackSource> read_folder(const fs::path& folder, const PackLimits& limits) {
    PackSource pack;
    pack.name = name_of(folder);
    detail::PackCollector collector(pack, limits);
    if (auto failure = detail::read_folder(folder, collector)) return *failure;
    return pack;
}

platform::Result<PackSource> read_inf_folder(const fs::path& inf, const PackLimits& limits) {
    auto pack = read_folder(inf.parent_path(), limits);
    if (!pack) return pack;
    const std::string chosen = name_of(inf);
    const auto taken = std::find_if(pack->files.begin(), pack->files.end(),
                                    [&](const PackFile& file) { return file.path == chosen; });
    if (taken == pack->files.end()) {
        const auto skipped = std::find_if(pack->skipped.begin(), pack->skipped.end(),
                                          [&](const SkippedEntry& entry) { return entry.path == chosen; });
        return pack_error(PACK_UNREADABLE,
                          "无法读取所选的 .inf 文件" + (skipped == pack->skipped.end() ? "" : "：" + skipped->reason));
    }
    pack->chosen_inf = chosen;
    return pack;
}

}  // namespace

platform::Result<PackSource> read_pack_source(const fs::path& path, const PackLimits& limits) {
    // The path the user chose is taken as it is, a link included; only what
    // lies inside the pack is never followed.
    std::error_code error;
    const fs::path whole = fs::absolute(path, error).lexically_normal();
    const fs::path chosen = whole.has_filename() ? whole : whole.parent_path();
    const auto status = fs::status(chosen, error);
    if (error && (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)) {
        return pack_error(PACK_NOT_FOUND, "找不到这个文件或文件夹");
    }
    if (error) return pack_error(PACK_UNREADABLE, "无法读取这个文件或文件夹", error == std::errc::permission_denied);
    if (fs::is_directory(status)) return read_folder(chosen, limits);
    const auto not_a_pack = pack_error(PACK_NOT_A_PACK, "无法识别：不是文件夹、压缩包（.zip、.7z、.rar）或 .inf 文件");
    if (!fs::is_regular_file(status)) return not_a_pack;
    if (lower_ascii(platform::utf8_of(chosen.extension())) == ".inf") return read_inf_folder(chosen, limits);

    const auto size = fs::file_size(chosen, error);
    if (!error && size > limits.max_archive_bytes) {
        return pack_error(PACK_TOO_LARGE, "压缩包超过 " + detail::size_text(limits.max_archive_bytes));
    }
    InputFile input = read_input_file(chosen, limits.max_archive_bytes);
    if (!input.ok()) return pack_error(PACK_UNREADABLE, "无法读取这个文件");
    return read_pack_archive(input.bytes, archive_name(chosen), limits);
}

}  // namespace quorvel::packs
