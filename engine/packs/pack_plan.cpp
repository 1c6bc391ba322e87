#include "engine/packs/pack_plan.h"

#include "engine/cursor_kinds.h"
#include "formats/cursor_reader.h"
#include "engine/packs/inf_reader.h"
#include "engine/packs/inf_text.h"
#include "engine/packs/pack_paths.h"
#include "engine/packs/role_guess.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace quorvel::packs {

namespace {

bool has_extension(std::string_view path, std::string_view extension) {
    return path.size() >= extension.size() && equal_ignoring_case(path.substr(path.size() - extension.size()), extension);
}

// Shallower first, then by path: every choice among equals is the same on
// every run, whatever order the archive listed its entries in.
auto placement(const PackFile* file) {
    return std::tuple(std::count(file->path.begin(), file->path.end(), '/'), std::string_view(file->path));
}

std::string label_of(std::uint32_t id) {
    for (const CursorKind& kind : CURSOR_KINDS) {
        if (kind.id == id) return std::string(kind.label);
    }
    return {};
}

// The cursor reader's verdicts on a pack's files: every file's structure,
// checked once, and the files taken read whole, each content once, so a
// pack of a thousand copies of one file costs one decoding.
class CursorCheck {
public:
    // Empty when the file holds together as a cursor or an animated cursor.
    const std::string& problem(const PackFile& file) {
        const auto [entry, added] = problems_.try_emplace(&file);
        if (added) entry->second = verdict(read_cursor_file(file.bytes, {CursorPixels::none}));
        return entry->second;
    }

    // Empty when the file also decodes whole.
    std::string whole_problem(const PackFile& file) {
        if (const std::string& found = problem(file); !found.empty()) return found;
        const std::string_view content(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
        auto& alike = whole_[std::hash<std::string_view>{}(content)];
        for (const auto& [read, found] : alike) {
            if (read->bytes == file.bytes) return found;
        }
        alike.emplace_back(&file, verdict(read_cursor_file(file.bytes)));
        return alike.back().second;
    }

private:
    static std::string verdict(const CursorReadResult& read) {
        if (!read.ok()) return "不是有效的光标文件：" + read.error;
        if (read.file.type == CursorFileType::icon) return "这是图标文件，不是光标文件";
        return {};
    }

    std::map<const PackFile*, std::string> problems_;
    std::unordered_map<std::size_t, std::vector<std::pair<const PackFile*, std::string>>> whole_;
};

const PackFile* choose_inf(const PackSource& source) {
    std::vector<const PackFile*> infs, installs;
    for (const PackFile& file : source.files) {
        if (source.chosen_inf && file.path == *source.chosen_inf) return &file;
        if (!has_extension(file.path, ".inf")) continue;
        infs.push_back(&file);
        if (equal_ignoring_case(name_of(file.path), "install.inf")) installs.push_back(&file);
    }
    const auto& pool = installs.empty() ? infs : installs;
    if (pool.empty()) return nullptr;
    return *std::min_element(pool.begin(), pool.end(),
                             [](const PackFile* a, const PackFile* b) { return placement(a) < placement(b); });
}

// The pack's file an .inf path names: matched by file name in any letter
// case, as Windows finds it, one in the .inf's own folder first.
const PackFile* file_named(const PackSource& source, const PackFile& inf, std::string_view inf_path) {
    const std::string wanted = file_name_of(inf_path);
    if (wanted.empty()) return nullptr;
    const PackFile* best = nullptr;
    const auto rank = [&](const PackFile* file) {
        return std::tuple(!equal_ignoring_case(folder_of(file->path), folder_of(inf.path)), placement(file));
    };
    for (const PackFile& file : source.files) {
        if (equal_ignoring_case(name_of(file.path), wanted) && (!best || rank(&file) < rank(best))) best = &file;
    }
    return best;
}

// Why a good cursor of the pack serves no role.
std::string spare_reason(RoleSource roles_from) {
    switch (roles_from) {
    case RoleSource::inf: return "安装信息文件没有用到这个文件";
    case RoleSource::x_names: return "这个 X 光标名称不对应任何角色";
    case RoleSource::file_names: break;
    }
    return "无法从文件名判断它的用途";
}

class Planner {
public:
    explicit Planner(const PackSource& source) : source_(source) {
        for (const SkippedEntry& skipped : source.skipped) plan_.unused.push_back({skipped.path, skipped.reason});
    }

    void take_inf_roles(const PackFile& inf, const InfScheme& scheme) {
        plan_.roles_from = RoleSource::inf;
        for (const auto& [id, path] : scheme.paths) {
            const PackFile* file = file_named(source_, inf, path);
            if (!file) {
                plan_.unused.push_back({path, "包中没有这个文件"});
            } else if (const std::string& problem = check_.problem(*file); !problem.empty()) {
                report(*file, problem);
            } else {
                candidates_[id] = {file};
            }
        }
    }

    // An Xcursor theme names its roles itself, by the X names of its files.
    void take_theme_roles(const XcursorTheme& theme) {
        plan_.roles_from = RoleSource::x_names;
        for (const auto& role : theme.roles) {
            const auto file = std::find_if(source_.files.begin(), source_.files.end(),
                                           [&](const PackFile& candidate) { return candidate.path == role.second; });
            if (file != source_.files.end()) candidates_[role.first] = {&*file};
        }
        for (const SkippedEntry& note : theme.notes) plan_.unused.push_back({note.path, note.reason});
        // X takes the cursors a theme lacks from the themes it inherits from.
        if (!theme.inherits.empty() && theme.roles.size() < CURSOR_TYPES.size()) {
            plan_.unused.push_back({"index.theme", "缺少的光标在 X 中由它继承的主题“" + theme.inherits + "”提供，未导入"});
        }
    }

    // An .inf that cannot be read safely is listed with why, like any file.
    void refuse_inf(const PackFile& inf, std::string reason) { report(inf, std::move(reason)); }

    void guess_roles() {
        struct Claim {
            const PackFile* file;
            bool exact;
        };
        std::map<std::uint32_t, std::vector<Claim>> claims;
        for (const PackFile& file : source_.files) {
            if (has_extension(file.path, ".inf") || !check_.problem(file).empty()) continue;
            if (const auto guess = guess_role(file.path)) claims[guess->kind_id].push_back({&file, guess->exact});
        }
        for (auto& [id, claimants] : claims) {
            std::sort(claimants.begin(), claimants.end(), [](const Claim& a, const Claim& b) {
                return std::tuple(!a.exact, placement(a.file)) < std::tuple(!b.exact, placement(b.file));
            });
            for (const Claim& claim : claimants) candidates_[id].push_back(claim.file);
        }
    }

    // Gives each kind the first of its candidates that reads whole; the
    // ones before it are listed with their fault, the ones after it as spare.
    bool take_whole_files(const PlanProgress& progress) {
        std::size_t done = 0;
        for (const auto& [id, files] : candidates_) {
            const PackFile* taken = nullptr;
            for (const PackFile* file : files) {
                if (taken) {
                    report(*file, "「" + label_of(id) + "」已由 " + taken->path + " 提供");
                } else if (std::string problem = check_.whole_problem(*file); !problem.empty()) {
                    report(*file, std::move(problem));
                } else {
                    taken = file;
                }
            }
            if (taken) chosen_[id] = taken;
            if (progress && !progress(++done, candidates_.size())) return false;
        }
        return true;
    }

    PackPlan finish(std::optional<std::string> inf_name) {
        std::set<const PackFile*> used;
        for (const auto& [id, file] : chosen_) used.insert(file);
        const std::string spare = spare_reason(plan_.roles_from);
        for (const PackFile& file : source_.files) {
            if (used.contains(&file) || reported_.contains(&file) || has_extension(file.path, ".inf")) continue;
            const std::string& problem = check_.problem(file);
            // Pictures, texts and the like are no cursors that went unused.
            if (problem.empty()) report(file, spare);
            else if (has_extension(file.path, ".cur") || has_extension(file.path, ".ani")) report(file, problem);
        }
        for (const std::uint32_t id : CURSOR_TYPES) {
            const auto found = chosen_.find(id);
            if (found == chosen_.end()) plan_.empty_roles.push_back(id);
            else plan_.roles.push_back({id, found->second->path});
        }
        plan_.scheme_name = inf_name ? std::move(*inf_name) : source_.name;
        return std::move(plan_);
    }

private:
    void report(const PackFile& file, std::string reason) {
        if (reported_.insert(&file).second) plan_.unused.push_back({file.path, std::move(reason)});
    }

    const PackSource& source_;
    PackPlan plan_;
    CursorCheck check_;
    // Per kind, the files that may serve it, the preferred first.
    std::map<std::uint32_t, std::vector<const PackFile*>> candidates_;
    std::map<std::uint32_t, const PackFile*> chosen_;
    std::set<const PackFile*> reported_;
};

}  // namespace

PackPlan plan_pack(const PackSource& source) { return *plan_pack(source, PlanProgress{}); }

std::optional<PackPlan> plan_pack(const PackSource& source, const PlanProgress& progress) {
    Planner planner(source);
    if (source.xcursor) {
        planner.take_theme_roles(*source.xcursor);
        if (!planner.take_whole_files(progress)) return std::nullopt;
        return planner.finish(source.xcursor->name);
    }
    const PackFile* inf = choose_inf(source);
    auto read = inf ? read_inf_scheme(inf->bytes) : platform::Result<InfScheme>(InfScheme{});
    if (!read) planner.refuse_inf(*inf, read.error().message);
    InfScheme scheme = read ? std::move(*read) : InfScheme{};
    // An .inf that names no role at all (a driver's, or a broken one) leaves
    // the guessing to the file names.
    if (inf && !scheme.paths.empty()) planner.take_inf_roles(*inf, scheme);
    else planner.guess_roles();
    if (!planner.take_whole_files(progress)) return std::nullopt;
    return planner.finish(std::move(scheme.name));
}

}  // namespace quorvel::packs
