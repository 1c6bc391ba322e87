#include "engine/packs/pack_source.h"

#include "engine/input_file.h"
#include "engine/packs/inf_reader.h"
#include "engine/packs/inf_text.h"
#include "engine/packs/pack_collector.h"
#include "engine/packs/xcursor_theme.h"
#include "platform/platform.h"
#include "platform/utf8.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace quorvel::packs {

namespace {

namespace fs = std::filesystem;
using detail::pack_error;

std::string name_of(const fs::path& path) {
    const std::string bytes = platform::utf8_of(path.filename());
    return detail::text_of_name(bytes).value_or(bytes);
}

// "Pack.zip" -> "Pack", "Pack.part1.rar" -> "Pack"; any other name, such as
// "Pack v1.2" without an extension, stays whole.
std::string archive_name(const fs::path& path) {
    std::string name = name_of(path);
    for (const std::string_view extension : {".zip", ".7z", ".rar", ".tar.gz", ".tgz", ".tar.xz", ".tar.bz2", ".tar"}) {
        if (name.size() > extension.size() && ascii_lower(name).ends_with(extension)) {
            name.resize(name.size() - extension.size());
            const auto part = ascii_lower(name).rfind(".part");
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
    const auto failure = is_xcursor_theme_folder(folder)
                             ? detail::read_theme_folder(folder, folder / "cursors", collector)
                             : detail::read_folder(folder, collector);
    if (failure) return *failure;
    detail::take_xcursor_theme(pack);
    return pack;
}

// Where in the .inf's folder a file it names may lie: for
// "%10%\Cursors\Blue\arrow.cur", "arrow.cur", "blue/arrow.cur" and
// "cursors/blue/arrow.cur". A folder number, a drive or ".." ends the path:
// nothing above the .inf's folder is ever looked at.
void add_places(std::string_view named, std::size_t max_depth, std::set<std::string>& places) {
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= named.size();) {
        const std::size_t end = std::min(named.find_first_of("\\/", start), named.size());
        std::string part = ascii_lower(named.substr(start, end - start));
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.erase(part.begin());
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.pop_back();
        const bool reference = part.size() > 1 && part.front() == '%' && part.back() == '%';
        if (reference || part == ".." || part.find(':') != std::string::npos) parts.clear();
        else if (!part.empty() && part != ".") parts.push_back(std::move(part));
        start = end + 1;
    }
    std::string place;
    for (std::size_t i = parts.size(); i-- > 0 && parts.size() - 1 - i <= max_depth;) {
        place = place.empty() ? parts[i] : parts[i] + "/" + place;
        places.insert(place);
    }
}

// An .inf opened where it lies, in Downloads or on the desktop, says what
// the pack is: itself and the files it names. Everything else in its folder
// belongs to something else and is never read.
platform::Result<PackSource> read_inf_folder(const fs::path& inf, const PackLimits& limits) {
    const auto unreadable = [](const std::string& reason) {
        return pack_error(PACK_UNREADABLE, "无法读取所选的 .inf 文件" + (reason.empty() ? "" : "：" + reason));
    };
    PackSource pack;
    pack.name = name_of(inf.parent_path());
    pack.chosen_inf = name_of(inf);
    detail::PackCollector collector(pack, limits);
    auto link = platform::os().link_info(inf);
    if (!link) return unreadable("");
    if (link->symbolic) return unreadable("符号链接，未跟随");
    // A file far larger than any .inf is refused before it is read.
    const std::uint64_t most = std::min<std::uint64_t>(limits.max_entry_bytes, MAX_INF_BYTES);
    std::error_code error;
    const auto size = fs::file_size(inf, error);
    if (!error && size > most) return unreadable("文件过大（超过 " + detail::size_text(most) + "）");
    InputFile input = read_input_file(inf, most);
    if (!input.ok()) return unreadable("");
    const auto scheme = read_inf_scheme(*input);
    if (!scheme) return unreadable(scheme.error().message);
    std::set<std::string> places;
    for (const auto& [kind, named] : (*scheme).paths) add_places(named, limits.max_depth, places);
    // The .inf may name itself; it is read once.
    places.erase(ascii_lower(*pack.chosen_inf));

    if (auto failure = collector.count_entry()) return *failure;
    if (auto failure = collector.count_bytes(input->size())) return *failure;
    collector.take(*pack.chosen_inf, std::move(*input));
    if (auto failure = detail::read_named_files(inf.parent_path(), places, collector)) return *failure;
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
    const auto not_a_pack = detail::not_a_pack();
    if (!fs::is_regular_file(status)) return not_a_pack;
    if (ascii_lower(platform::utf8_of(chosen.extension())) == ".inf") return read_inf_folder(chosen, limits);

    const auto size = fs::file_size(chosen, error);
    if (!error && size > limits.max_archive_bytes) {
        return pack_error(PACK_TOO_LARGE, "压缩包超过 " + detail::size_text(limits.max_archive_bytes));
    }
    InputFile input = read_input_file(chosen, limits.max_archive_bytes);
    if (!input.ok()) return pack_error(PACK_UNREADABLE, "无法读取这个文件");
    return read_pack_archive(*input, archive_name(chosen), limits);
}

}  // namespace quorvel::packs
