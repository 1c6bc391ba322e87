// The theme model's side on disk: loading a folder, saving it built aside
// and renamed into place, and renaming and deleting theme folders.

#include "engine/studio/theme_model.h"

#include "engine/cursor_kinds.h"
#include "engine/input_file.h"
#include "engine/packs/pack_import.h"
#include "engine/packs/staged_theme_folder.h"
#include "formats/zlib_stream.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/utf8.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace quorvel::studio {

namespace fs = std::filesystem;

namespace {

// A role's file names, best first, as the theme browser ranks them.
constexpr std::array<std::string_view, 2> ROLE_SUFFIXES{".cur", ".ani"};
constexpr int MAX_BACKUP_NUMBER = 100;
// What a theme's files may hold together: seventeen animations of six sizes
// and two dozen frames take 70 MB; a folder of files each at the reader's
// limit would otherwise hold a gigabyte in memory.
constexpr std::uintmax_t MAX_THEME_BYTES = 256u << 20;

Failure failure_of(std::string text, const platform::Error& error) {
    const FailureKind kind = error.access_denied          ? FailureKind::access_denied
                             : platform::is_disk_full(error) ? FailureKind::no_space
                                                             : FailureKind::refused_by_system;
    return fail(kind, std::move(text) + ": " + error.message, error.code);
}

Failure failure_of(std::string text, const std::error_code& error) {
    Failure failure = failure_of(std::move(text), platform::error_from(error));
    if (error == std::errc::no_such_file_or_directory) failure.kind = FailureKind::not_found;
    return failure;
}

std::string shown(const fs::path& path) { return platform::utf8_of(path); }

// A theme's name is its folder's: one safe_folder_name would change is refused.
std::optional<Failure> refuse_unsafe_name(const std::string& name) {
    if (!name.empty() && packs::safe_folder_name(name) == name) return std::nullopt;
    return fail(FailureKind::unsupported, "「" + name + "」不能用作主题文件夹的名称");
}

// The role's file, taken only as a regular file of its own: a link (which
// could lead out of the theme), a folder, a device or a pipe is refused
// with why, and so is a file the reader cannot use.
Outcome<RoleFile> load_role_file(const fs::path& path, std::uintmax_t& budget) {
    auto link = platform::os().link_info(path);
    std::error_code error;
    const auto status = fs::symlink_status(path, error);
    if (error) return failure_of("无法读取", error);
    if ((link && link->symbolic) || fs::is_symlink(status)) return fail(FailureKind::unsupported, "是一个链接，不是主题自己的文件");
    if (fs::is_directory(status)) return fail(FailureKind::unsupported, "是一个文件夹，不是光标文件");
    if (!fs::is_regular_file(status)) return fail(FailureKind::unsupported, "不是普通文件");
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) return failure_of("无法读取", error);
    if (size > MAX_CURSOR_FILE_BYTES) return fail(FailureKind::too_large, "比任何光标文件都大");
    if (size > budget) return fail(FailureKind::too_large, "主题的文件合起来太大");
    InputFile input = read_input_file(path, std::min(budget, MAX_CURSOR_FILE_BYTES));
    if (!input) return fail(FailureKind::refused_by_system, "无法读取: " + input.failure().text);
    budget -= input->size();
    return read_role_file(std::move(*input));
}

// How a file the new folder keeps as it is gets there.
enum class Keep {
    // A second name: the folder that replaces the old one takes no room for
    // it and is built in the time of a rename. Where the file system has no
    // links (FAT, some shares), a copy.
    link,
    // A copy of its own: a theme saved as another stays apart from the first.
    copy,
};

void keep_file(const fs::path& from, const fs::path& to, Keep keep, std::error_code& error) {
    if (keep == Keep::link) {
        fs::create_hard_link(from, to, error);
        if (!error) return;
    }
    error.clear();
    fs::copy_file(from, to, error);
}

// Copies one entry of a folder as it is: a link as a link, a folder whole.
Outcome<void> copy_entry(const fs::directory_entry& entry, const fs::path& into, Keep keep) {
    std::error_code error;
    const fs::path target = into / entry.path().filename();
    if (entry.is_symlink(error)) {
        fs::copy_symlink(entry.path(), target, error);
    } else if (entry.is_directory(error)) {
        fs::copy(entry.path(), target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    } else if (entry.is_regular_file(error)) {
        keep_file(entry.path(), target, keep, error);
    }
    // Devices, pipes and sockets have no place in a theme and are not made again.
    if (error) return failure_of("无法复制 " + shown(entry.path()), error);
    return {};
}

}  // namespace

Outcome<FolderSnapshot> snapshot_folder(const fs::path& folder) {
    FolderSnapshot snapshot;
    std::error_code error;
    fs::directory_iterator listing(folder, error);
    if (error) return failure_of("无法读取主题文件夹 " + shown(folder), error);
    for (const fs::directory_entry& entry : listing) {
        FolderSnapshot::Entry taken;
        taken.name = platform::utf8_of(entry.path().filename());
        std::error_code ignored;
        // A link is taken as itself: what it leads to is not the theme's.
        const bool link = entry.is_symlink(ignored);
        if (!link && entry.is_regular_file(ignored)) taken.size = entry.file_size(ignored);
        if (!link) taken.modified = entry.last_write_time(ignored).time_since_epoch().count();
        snapshot.entries.push_back(std::move(taken));
    }
    std::sort(snapshot.entries.begin(), snapshot.entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return snapshot;
}

Outcome<ThemeModel> ThemeModel::load(const fs::path& folder, DiagnosticSink& sink) { return load(folder, Naming::user, sink); }

Outcome<ThemeModel> ThemeModel::load_developer_theme(const fs::path& folder, DiagnosticSink& sink) {
    return load(folder, Naming::developer, sink);
}

Outcome<ThemeModel> ThemeModel::load(const fs::path& folder, Naming naming, DiagnosticSink& sink) {
    auto snapshot = snapshot_folder(folder);
    if (!snapshot) return snapshot.failure();
    ThemeModel model(folder.parent_path(), platform::utf8_of(folder.filename()));
    model.naming_ = naming;
    model.loaded_from_ = folder;
    std::uintmax_t budget = MAX_THEME_BYTES;
    for (std::size_t i = 0; i < model.roles_.size(); ++i) {
        ThemeRole& role = model.roles_[i];
        const std::string_view stem = naming == Naming::user ? role.key : cursor_kind(role.id)->developer_stem;
        for (const std::string_view suffix : ROLE_SUFFIXES) {
            if (stem.empty()) break;
            const std::string name = std::string(stem) + std::string(suffix);
            const bool listed = std::any_of(snapshot->entries.begin(), snapshot->entries.end(),
                                            [&](const FolderSnapshot::Entry& entry) { return entry.name == name; });
            if (!listed) continue;
            auto file = load_role_file(folder / platform::path_from_utf8(name), budget);
            if (file) {
                role.file = std::move(*file);
                model.owned_[i] = true;
                model.loaded_[i] = {name, std::nullopt};
            } else {
                role.load_failure = fail(file.failure().kind, name + " " + file.failure().text, file.failure().system_code);
                sink.line("跳过 " + shown(folder / platform::path_from_utf8(name)) + ": " + file.failure().text);
            }
            break;
        }
        model.recheck(role);
    }
    model.snapshot_ = std::move(*snapshot);
    return model;
}

bool ThemeModel::changed_on_disk() const {
    if (!snapshot_) {
        std::error_code error;
        return fs::exists(fs::symlink_status(folder(), error));
    }
    const auto now = snapshot_folder(loaded_from_);
    if (!now || *now != *snapshot_) return true;
    for (std::size_t i = 0; i < roles_.size(); ++i) {
        if (!loaded_[i].name.empty() && !holds_loaded_bytes(i, loaded_from_ / platform::path_from_utf8(loaded_[i].name))) {
            return true;
        }
    }
    return false;
}

bool ThemeModel::holds_loaded_bytes(std::size_t role, const fs::path& path) const {
    const InputFile input = read_input_file(path, MAX_CURSOR_FILE_BYTES);
    if (!input.ok()) return false;
    if (loaded_[role].edited_away) return zlib::crc32(*input) == *loaded_[role].edited_away;
    return roles_[role].file && *input == roles_[role].file->bytes;
}

Outcome<void> ThemeModel::write_into(const fs::path& staged, bool link_kept_files) const {
    const Keep keep = link_kept_files ? Keep::link : Keep::copy;
    // The folder's other files come along as they are: pictures, notes, and
    // role files this model did not take (they failed to load and were not
    // edited since). Of the roles it owns, both names go.
    if (naming_ == Naming::user && !loaded_from_.empty()) {
        const auto owned_name = [&](const std::string& name) {
            for (std::size_t i = 0; i < roles_.size(); ++i) {
                for (const std::string_view suffix : ROLE_SUFFIXES) {
                    if (owned_[i] && name == std::string(roles_[i].key) + std::string(suffix)) return true;
                }
            }
            return false;
        };
        std::error_code error;
        fs::directory_iterator listing(loaded_from_, error);
        // A folder that vanished while open has nothing left to keep.
        if (error && error != std::errc::no_such_file_or_directory) {
            return failure_of("无法读取主题文件夹 " + shown(loaded_from_), error);
        }
        for (const fs::directory_entry& entry : listing) {
            if (owned_name(platform::utf8_of(entry.path().filename()))) continue;
            if (auto copied = copy_entry(entry, staged, keep); !copied) return copied;
        }
    }
    for (std::size_t i = 0; i < roles_.size(); ++i) {
        const ThemeRole& role = roles_[i];
        if (!role.file) continue;
        const fs::path target = staged / platform::path_from_utf8(std::string(role.key) + role.file->extension);
        if (loaded_[i].unchanged()) {
            // Only while the file still holds the bytes loaded: one changed
            // on disk since, saved over on the user's word, gives way to the
            // model's, which the user saw.
            std::error_code error;
            keep_file(loaded_from_ / platform::path_from_utf8(loaded_[i].name), target, keep, error);
            if (!error && holds_loaded_bytes(i, target)) continue;
            fs::remove(target, error);
        }
        if (auto failed = platform::write_file_atomically_leaving_folder_alone(target, role.file->bytes)) {
            return failure_of("无法写入 " + shown(target), *failed);
        }
    }
    return {};
}

void ThemeModel::take_as_saved(const fs::path& folder) {
    root_ = folder.parent_path();
    name_ = platform::utf8_of(folder.filename());
    loaded_from_ = folder;
    naming_ = Naming::user;
    auto snapshot = snapshot_folder(folder);
    snapshot_ = snapshot ? std::optional(std::move(*snapshot)) : std::nullopt;
    for (std::size_t i = 0; i < roles_.size(); ++i) {
        owned_[i] = owned_[i] || roles_[i].file.has_value();
        loaded_[i] = {roles_[i].file ? std::string(roles_[i].key) + roles_[i].file->extension : std::string(), std::nullopt};
    }
    modified_ = false;
}

Outcome<fs::path> ThemeModel::save(DiagnosticSink& sink, bool overwrite_changes) {
    if (naming_ == Naming::developer) return fail(FailureKind::unsupported, "开发版主题不能直接保存，请用另存为");
    const fs::path target = folder();
    if (!overwrite_changes && changed_on_disk()) {
        return fail(FailureKind::changed_on_disk, snapshot_ ? "主题文件夹 " + shown(target) + " 在打开后被改动过"
                                                            : "已有名为 " + name_ + " 的主题文件夹");
    }
    auto staged = built_aside(root_, true);
    if (!staged) return staged.failure();

    // The old folder steps aside under a name of its own, the new one takes
    // its place, and only then the old one goes: a failure between puts the
    // old one back, a kill leaves both, neither half-written.
    std::optional<fs::path> old;
    std::error_code error;
    if (fs::exists(fs::symlink_status(target, error))) {
        for (int number = 1; number <= MAX_BACKUP_NUMBER && !old; ++number) {
            const fs::path aside = root_ / platform::path_from_utf8(name_ + " (保存前 " + std::to_string(number) + ")");
            const auto moved = platform::rename_if_free(target, aside);
            if (!moved) return failure_of("无法替换主题文件夹 " + shown(target), moved.error());
            if (*moved) old = aside;
        }
        if (!old) return fail(FailureKind::refused_by_system, "无法替换主题文件夹 " + shown(target) + ": 没有空闲的临时名称");
    }
    const auto placed = staged->place_at(target);
    if (!placed || !*placed) {
        if (old) (void)platform::rename_if_free(*old, target);
        if (!placed) return failure_of("无法保存主题", placed.error());
        return fail(FailureKind::changed_on_disk, "保存时出现了另一个名为 " + name_ + " 的主题文件夹");
    }
    if (old) {
        fs::remove_all(*old, error);
        if (error) sink.line("无法删除旧的主题文件夹 " + shown(*old) + ": " + platform::error_from(error).message);
    }
    take_as_saved(target);
    sink.line("主题已保存: " + shown(target));
    return target;
}

Outcome<packs::StagedThemeFolder> ThemeModel::built_aside(const fs::path& root, bool link_kept_files) const {
    std::error_code error;
    fs::create_directories(root, error);
    if (error) return failure_of("无法创建光标主题文件夹 " + shown(root), error);
    auto staged = packs::StagedThemeFolder::begin(root);
    if (!staged) return failure_of("无法保存主题", staged.error());
    if (auto written = write_into(staged->folder(), link_kept_files); !written) return written.failure();
    return std::move(*staged);
}

Outcome<fs::path> ThemeModel::save_as(const fs::path& root, const std::string& name, DiagnosticSink& sink) {
    if (auto refused = refuse_unsafe_name(name)) return *refused;
    const fs::path target = root / platform::path_from_utf8(name);
    auto staged = built_aside(root, false);
    if (!staged) return staged.failure();
    const auto placed = staged->place_at(target);
    if (!placed) return failure_of("无法保存主题", placed.error());
    if (!*placed) return fail(FailureKind::changed_on_disk, "已有名为 " + name + " 的主题文件夹");
    take_as_saved(target);
    sink.line("主题已保存: " + shown(target));
    return target;
}

Outcome<fs::path> rename_theme_folder(const fs::path& folder, const std::string& new_name) {
    if (auto refused = refuse_unsafe_name(new_name)) return *refused;
    const fs::path target = folder.parent_path() / platform::path_from_utf8(new_name);
    const auto renamed = platform::rename_if_free(folder, target);
    if (!renamed) return failure_of("无法重命名主题 " + shown(folder), renamed.error());
    if (!*renamed) return fail(FailureKind::refused_by_system, "已有名为 " + new_name + " 的主题");
    return target;
}

Outcome<void> delete_theme_folder(const fs::path& folder) {
    const auto moved = platform::move_to_wastebasket(folder);
    if (!moved) return failure_of("无法删除主题 " + shown(folder), moved.error());
    if (!*moved) return fail(FailureKind::unsupported, "这里没有回收站，主题 " + shown(folder) + " 只能彻底删除");
    return {};
}

Outcome<void> delete_theme_folder_for_good(const fs::path& folder) {
    std::error_code error;
    const auto status = fs::symlink_status(folder, error);
    if (error) return failure_of("无法删除主题 " + shown(folder), error);
    // A link is removed as itself, never what it leads to.
    if (fs::is_symlink(status) || !fs::is_directory(status)) fs::remove(folder, error);
    else fs::remove_all(folder, error);
    if (error) return failure_of("无法删除主题 " + shown(folder), error);
    return {};
}

}  // namespace quorvel::studio
