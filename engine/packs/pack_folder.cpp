// A pack unpacked by the user, or the folder of the .inf they opened. The
// folder is theirs, but what is in it came from outside: a link is never
// followed (it could lead anywhere on the machine), and only regular files
// are opened (a pipe or a device could block for ever or never end).

#include "engine/packs/pack_collector.h"

#include "engine/input_file.h"
#include "engine/packs/inf_text.h"
#include "platform/platform.h"
#include "platform/utf8.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <vector>

namespace quorvel::packs::detail {

namespace {

namespace fs = std::filesystem;

std::string kind_refusal(fs::file_type type) {
    switch (type) {
        case fs::file_type::block:
        case fs::file_type::character: return "设备文件，未读取";
        case fs::file_type::fifo: return "命名管道，未读取";
        case fs::file_type::socket: return "套接字，未读取";
        default: return "不是普通文件";
    }
}

std::optional<platform::Error> read_file(const fs::path& file, std::string path, PackCollector& collector) {
    const PackLimits& limits = collector.limits();
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (!error && size > limits.max_entry_bytes) {
        collector.skip(std::move(path), collector.too_large_reason());
        return std::nullopt;
    }
    InputFile input = read_input_file(file, limits.max_entry_bytes);
    if (!input.ok()) {
        collector.skip(std::move(path), "无法读取");
        return std::nullopt;
    }
    if (auto failure = collector.count_bytes(input->size())) return failure;
    collector.take(std::move(path), std::move(*input));
    return std::nullopt;
}

// Which entries of a folder are read: every one, or, for an .inf opened where
// it lies, only those on the way to a file it names.
class Wanted {
public:
    Wanted() = default;
    explicit Wanted(const std::set<std::string>& paths) : paths_(&paths) {}

    bool everything() const { return !paths_; }
    bool file(const std::string& lowered) const { return !paths_ || paths_->contains(lowered); }
    bool inside(const std::string& lowered) const {
        if (!paths_) return true;
        const std::string folder = lowered + "/";
        const auto next = paths_->lower_bound(folder);
        return next != paths_->end() && next->starts_with(folder);
    }

private:
    const std::set<std::string>* paths_ = nullptr;
};

struct Child {
    fs::path path;
    std::optional<std::string> name;  // as text, when it reads as text
    std::string lowered;              // the path within the pack, ASCII letters lowered
};

std::optional<platform::Error> walk(const fs::path& folder, const std::string& prefix, std::size_t depth,
                                    const Wanted& wanted, PackCollector& collector) {
    std::error_code error;
    const std::string lowered_prefix = ascii_lower(prefix);
    std::vector<Child> children;
    // Only what is wanted is kept: a Downloads folder may hold any number of
    // files beside the pack.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        auto name = text_of_name(platform::utf8_of(it->path().filename()));
        std::string lowered = name ? (lowered_prefix.empty() ? "" : lowered_prefix + "/") + ascii_lower(*name) : "";
        if (!wanted.everything() && (!name || (!wanted.file(lowered) && !wanted.inside(lowered)))) continue;
        children.push_back({it->path(), std::move(name), std::move(lowered)});
    }
    if (error && prefix.empty()) {
        return pack_error(PACK_UNREADABLE, "无法打开这个文件夹", error == std::errc::permission_denied);
    }
    if (error) {
        collector.skip(prefix, "无法打开此文件夹");
        return std::nullopt;
    }
    // The system lists a folder in no particular order; the preview should not change between runs.
    std::sort(children.begin(), children.end(), [](const Child& a, const Child& b) { return a.path < b.path; });
    for (const auto& child : children) {
        if (auto failure = collector.count_entry()) return failure;
        const std::string path = (prefix.empty() ? "" : prefix + "/") + (child.name ? *child.name : "?");
        if (!child.name) {
            collector.skip(path, "名称无法识别");
            continue;
        }
        auto link = platform::os().link_info(child.path);
        const auto status = fs::symlink_status(child.path, error);
        if (!link || error) {
            collector.skip(path, "无法读取");
        } else if (link->symbolic || fs::is_symlink(status)) {
            // Read as a name, never followed; a junction has no target to read.
            const fs::path target = fs::read_symlink(child.path, error);
            if (error) collector.skip(path, "符号链接，未跟随");
            else collector.link(path, platform::utf8_of(target));
        } else if (fs::is_directory(status)) {
            if (!wanted.inside(child.lowered)) continue;
            if (depth + 1 > collector.limits().max_depth) {
                collector.skip(path, "文件夹层级过深");
            } else if (auto failure = walk(child.path, path, depth + 1, wanted, collector)) {
                return failure;
            }
        } else if (!wanted.file(child.lowered)) {
            continue;
        } else if (fs::is_regular_file(status)) {
            if (auto failure = read_file(child.path, path, collector)) return failure;
        } else {
            collector.skip(path, kind_refusal(status.type()));
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<platform::Error> read_folder(const fs::path& folder, PackCollector& collector) {
    return walk(folder, {}, 0, Wanted(), collector);
}

std::optional<platform::Error> read_theme_folder(const fs::path& folder, const fs::path& cursors,
                                                 PackCollector& collector) {
    const fs::path index = folder / "index.theme";
    std::error_code error;
    if (fs::is_regular_file(fs::symlink_status(index, error))) {
        if (auto failure = collector.count_entry()) return failure;
        if (auto failure = read_file(index, "index.theme", collector)) return failure;
    }
    if (auto failure = collector.count_entry()) return failure;
    return walk(cursors, "cursors", 1, Wanted(), collector);
}

std::optional<platform::Error> read_named_files(const fs::path& folder, const std::set<std::string>& paths,
                                                PackCollector& collector) {
    return walk(folder, {}, 0, Wanted(paths), collector);
}

}  // namespace quorvel::packs::detail
