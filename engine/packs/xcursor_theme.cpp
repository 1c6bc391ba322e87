/*
 * Recognises an Xcursor theme, in a folder on disk or in a collected pack, and turns the pack's
 * Xcursor files into Windows cursors. take_xcursor_theme finds the theme's root, reads its index,
 * then walks X_CURSOR_NAMES, with ThemeLinks following aliases to the real file, which is
 * converted in place. The pack's files are then split into converted ones and skipped ones with a
 * reason. That split must come last: it reads the conversion results and the roles already given.
 */
#include "engine/packs/xcursor_theme.h"

#include "engine/packs/inf_text.h"
#include "engine/packs/pack_collector.h"
#include "engine/packs/pack_paths.h"
#include "formats/xcursor_names.h"
#include "formats/xcursor_reader.h"
#include "formats/xcursor_to_windows.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace quorvel::packs {

namespace {

namespace fs = std::filesystem;

// How many entries of cursors/ are looked at for an Xcursor file: a theme's
// first file is one, and a Windows pack's cursors folder is no theme.
constexpr int PEEKED_ENTRIES = 16;
// As many links in a row as a theme's aliases ever chain, far below a loop's cost.
constexpr int MAX_LINK_HOPS = 16;
constexpr std::string_view CURSORS_FOLDER = "cursors";

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

// Compared as unsigned because bytes of multi-byte UTF-8 characters are negative where char is
// signed, and would be erased as if they were below 0x20.
std::string without_control_characters(std::string text) {
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
    return text;
}

bool starts_as_xcursor(const fs::path& file) {
    std::error_code error;
    // symlink_status does not follow links, so an alias is passed over, and a FIFO or device is
    // never opened.
    if (!fs::is_regular_file(fs::symlink_status(file, error))) return false;
    std::ifstream in(file, std::ios::binary);
    std::uint8_t magic[4] = {};
    in.read(reinterpret_cast<char*>(magic), sizeof magic);
    // A file shorter than four bytes, or one that could not be opened, gives a smaller count and
    // is no Xcursor file.
    return in.gcount() == sizeof magic && is_xcursor_file(magic);
}

// The folder holding "<root>/cursors/<name>", or nothing for any other path.
std::optional<std::string> root_of(std::string_view path) {
    // "Blue/cursors/left_ptr" gives "Blue", and "cursors/left_ptr" gives an empty string: the
    // theme lies at the pack's top, which is not the same as no root.
    const std::string_view folder = folder_of(path);
    if (name_of(folder) != CURSORS_FOLDER) return std::nullopt;
    return std::string(folder_of(folder));
}

std::optional<std::string> theme_root(const PackSource& pack) {
    std::optional<std::string> best;
    const auto depth = [](const std::string& path) { return path.empty() ? 0 : 1 + std::count(path.begin(), path.end(), '/'); };
    for (const PackFile& file : pack.files) {
        auto root = root_of(file.path);
        if (!root || !is_xcursor_file(file.bytes)) continue;
        // The shallowest root wins, and the smaller path among equals, so the choice does not
        // depend on the order of the pack's files: of "b", "a/x" and "a" it is "a".
        if (!best || std::pair(depth(*root), *root) < std::pair(depth(*best), *best)) best = std::move(root);
    }
    return best;
}

// Where a link leads within the pack, or why it leads nowhere there.
struct Resolution {
    std::string file;    // the pack file reached
    std::string refusal; // empty when it reached one
};

// Follows a pack's links by path text alone, without touching the disk. It holds its own copies of
// the paths, so it stays usable while the pack's files are rewritten and its skipped entries moved
// away.
class ThemeLinks {
public:
    ThemeLinks(const PackSource& pack, std::string base) : base_(std::move(base)) {
        for (const PackFile& file : pack.files) files_.insert(file.path);
        for (const PackLink& link : pack.links) links_.emplace(link.path, link.target);
    }

    // base_ is empty or ends in '/', so "Blue/" does not take in "Blue2/cursors/x"; an empty base
    // takes in the whole pack.
    bool inside(std::string_view path) const { return path.starts_with(base_); }
    bool is_link(const std::string& path) const { return links_.contains(path); }

    Resolution resolve(std::string path) const {
        // The last pass only looks at where the last allowed link led: a file behind 16 links is
        // reached at hop 16, while one behind 17 is refused, as is a loop.
        for (int hop = 0; hop <= MAX_LINK_HOPS; ++hop) {
            if (files_.contains(path)) return {path, {}};
            const auto link = links_.find(path);
            if (link == links_.end()) return {{}, hop == 0 ? "不在主题中" : "符号链接指向的文件不存在"};
            auto next = joined(folder_of(path), link->second);
            // Tested at each hop, so a chain that leaves the theme is refused even if a later link
            // would lead back in.
            if (!next || !inside(*next)) return {{}, "符号链接指向主题之外，未跟随"};
            path = std::move(*next);
        }
        return {{}, "符号链接过多层或循环，未跟随"};
    }

private:
    // `target` from `folder`, "." and ".." worked out; nothing when it is
    // absolute or climbs above the pack's top.
    static std::optional<std::string> joined(std::string_view folder, std::string_view target) {
        // A backslash is refused too, since only '/' is split on below and "..\\x" would pass as
        // one plain name.
        if (target.empty() || target.front() == '/' || target.find('\\') != std::string_view::npos) return std::nullopt;
        std::vector<std::string_view> parts;
        const auto add = [&](std::string_view text) {
            while (!text.empty()) {
                const std::size_t slash = std::min(text.find('/'), text.size());
                const std::string_view part = text.substr(0, slash);
                text.remove_prefix(std::min(slash + 1, text.size()));
                if (part.empty() || part == ".") continue;
                if (part != "..") parts.push_back(part);
                else if (parts.empty()) return false;
                else parts.pop_back();
            }
            return true;
        };
        // The folder's parts go in first, so ".." in the target removes them: from "Blue/cursors",
        // "../a/b" gives "Blue/a/b", while "../../../a" finds nothing left to remove and fails. A
        // target that ends at the pack's top names no file.
        if (!add(folder) || !add(target) || parts.empty()) return std::nullopt;
        std::string path;
        for (const auto part : parts) path += (path.empty() ? "" : "/") + std::string(part);
        return path;
    }

    std::string base_;
    std::set<std::string> files_;
    std::unordered_map<std::string, std::string> links_;
};

// Why a good Xcursor file named `name` serves no kind: another name of its
// kind came first in the table, or no kind goes by that name.
std::string spare_reason(const XcursorTheme& theme, std::string_view name, std::string_view cursors) {
    for (const XCursorNames& row : X_CURSOR_NAMES) {
        const auto names = row.list();
        if (std::find(names.begin(), names.end(), name) == names.end()) continue;
        // Needs theme.roles complete. If a row lists two names and both files exist, the second is
        // reported with the file the first one gave the kind. A row whose kind has no role is
        // passed over.
        for (const auto& [id, path] : theme.roles) {
            if (id == row.id) return "同一光标角色已取用 " + path.substr(cursors.size());
        }
    }
    return "没有对应的光标角色";
}

}  // namespace

IndexTheme read_index_theme(std::span<const std::uint8_t> bytes) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::string text = detail::text_of_name(raw).value_or(std::string(raw));
    IndexTheme theme;
    bool in_section = false;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = trimmed(std::string_view(text).substr(start, end - start));
        start = end + 1;
        if (line.starts_with('[')) {
            // The header must match whole; the next section of another name ends the reading of
            // keys, so a "Name" there is ignored.
            in_section = line == "[Icon Theme]";
            continue;
        }
        const std::size_t equals = line.find('=');
        // Split at the first '=', so "Name = A=B" gives "A=B". Keys are compared whole below,
        // which leaves out "Name[zh_CN]" and "# Name"; a key given twice keeps its last value.
        if (!in_section || equals == std::string::npos) continue;
        const std::string key = trimmed(std::string_view(line).substr(0, equals));
        std::string value = without_control_characters(trimmed(std::string_view(line).substr(equals + 1)));
        if (key == "Name") theme.name = std::move(value);
        else if (key == "Comment") theme.comment = std::move(value);
        else if (key == "Inherits") theme.inherits = std::move(value);
    }
    return theme;
}

bool is_xcursor_theme_folder(const fs::path& folder) {
    std::error_code error;
    const fs::path cursors = folder / CURSORS_FOLDER;
    if (!fs::is_directory(fs::symlink_status(cursors, error))) return false;
    // With a real cursors folder beside it, index.theme is proof enough; the entries are looked at
    // only when it is absent.
    if (fs::is_regular_file(fs::symlink_status(folder / "index.theme", error))) return true;
    int peeked = 0;
    for (fs::directory_iterator it(cursors, error), end; !error && it != end && peeked < PEEKED_ENTRIES;
         it.increment(error), ++peeked) {
        if (starts_as_xcursor(it->path())) return true;
    }
    return false;
}

namespace detail {

void take_xcursor_theme(PackSource& pack) {
    const auto root = theme_root(pack);
    if (!root) return;
    const std::string base = root->empty() ? "" : *root + "/";
    const std::string cursors = base + std::string(CURSORS_FOLDER) + "/";
    const ThemeLinks links(pack, base);

    // The pointers lead into pack.files, so that vector must not grow or be replaced until the
    // conversions are done.
    std::unordered_map<std::string, PackFile*> by_path;
    for (PackFile& file : pack.files) by_path.emplace(file.path, &file);
    const auto index = by_path.find(base + "index.theme");
    const IndexTheme about = index == by_path.end() ? IndexTheme{} : read_index_theme(index->second->bytes);

    XcursorTheme theme{about.name, about.comment, about.inherits, {}, {}};
    if (theme.name.empty()) theme.name = root->empty() ? pack.name : std::string(name_of(*root));

    // Each file read and converted once, however many kinds and links lead to
    // it, its bytes replaced by the Windows cursor at once: a pack's worth of
    // pixels is held once, not twice. What stays is the conversion's notes.
    std::map<std::string, Outcome<std::vector<std::string>>> converted;
    const auto convert = [&](const std::string& path) -> bool {
        auto found = converted.find(path);
        // Failures are remembered as well, so a damaged file reached through several aliases is
        // tried once. A second try on a converted file would also find Windows bytes where Xcursor
        // ones are expected.
        if (found != converted.end()) return found->second.ok();
        PackFile& file = *by_path.at(path);
        const auto read = read_xcursor_file(file.bytes);
        auto cursor = read ? windows_cursor_of(*read) : Outcome<WindowsCursor>(read.failure());
        if (!cursor) return converted.emplace(path, cursor.failure()).first->second.ok();
        file.bytes = std::move(cursor->bytes);
        return converted.emplace(path, std::move(cursor->notes)).first->second.ok();
    };
    for (const XCursorNames& row : X_CURSOR_NAMES) {
        for (const char* name : row.list()) {
            const Resolution reached = links.resolve(cursors + name);
            // The first name in the row whose file converts serves the kind; a missing or damaged
            // one lets the next name try. One file may serve several kinds.
            if (reached.file.empty() || !convert(reached.file)) continue;
            theme.roles.emplace_back(row.id, reached.file);
            break;
        }
    }

    std::vector<SkippedEntry> skipped;
    for (SkippedEntry& entry : pack.skipped) {
        if (!links.is_link(entry.path) || !links.inside(entry.path)) {
            skipped.push_back(std::move(entry));
            continue;
        }
        // An alias that reaches a file of the theme is no file of its own.
        Resolution reached = links.resolve(entry.path);
        // Links within the theme are judged anew, and a refusal replaces the reason noted before.
        // An alias of a file that failed to convert is dropped as well, since the file itself is
        // reported below.
        if (!reached.refusal.empty()) skipped.push_back({std::move(entry.path), std::move(reached.refusal)});
    }
    std::vector<PackFile> files;
    for (PackFile& file : pack.files) {
        const auto done = converted.find(file.path);
        // Tested before the path and the magic: a converted file no longer starts as an Xcursor
        // file, and a link may have led to one outside cursors/.
        if (done != converted.end() && done->second) {
            for (std::string& note : *done->second) theme.notes.push_back({file.path, std::move(note)});
            files.push_back(std::move(file));
        } else if (done != converted.end()) {
            const Failure& failure = done->second.failure();
            skipped.push_back({file.path, failure.kind == FailureKind::unsupported
                                              ? "无法转换为 Windows 光标：" + failure.text
                                              : failure.text});
        } else if (file.path == base + "index.theme") {
            continue;
        } else if (!file.path.starts_with(cursors)) {
            skipped.push_back({file.path, "不属于光标主题"});
        } else if (!is_xcursor_file(file.bytes)) {
            skipped.push_back({file.path, "不是 Xcursor 文件"});
        } else {
            skipped.push_back({file.path, spare_reason(theme, file.path.substr(cursors.size()), cursors)});
        }
    }
    pack.files = std::move(files);
    pack.skipped = std::move(skipped);
    pack.xcursor = std::move(theme);
}

}  // namespace detail

}  // namespace quorvel::packs
