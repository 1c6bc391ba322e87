#include "engine/packs/staged_theme_folder.h"

#include "platform/utf8.h"

#include <string_view>
#include <vector>

namespace quorvel::packs {

namespace fs = std::filesystem;

namespace {

// The scratch file that holds a part folder while its build runs: for
// "quorvel-scratch-<ending>.theme-lease" the folder is "quorvel-part-<ending>".
constexpr std::string_view LEASE_SUFFIX = ".theme-lease";

platform::Error failure(std::string message, const platform::Error& cause) {
    return {cause.code, std::move(message) + "：" + cause.message, cause.access_denied};
}

platform::Error failure(std::string message, const std::error_code& cause) {
    return failure(std::move(message), platform::error_from(cause));
}

// Removes the part folders of killed builds: those whose lease the scratch
// tidying found stale and removed. A folder that merely has a part's name
// has no lease that vanishes, and stays.
void remove_killed_parts(const fs::path& root) {
    std::vector<std::string> endings;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(root, error)) {
        const std::string name = platform::utf8_of(entry.path().filename());
        if (name.starts_with(platform::SCRATCH_PREFIX) && name.ends_with(LEASE_SUFFIX)) {
            endings.push_back(name.substr(platform::SCRATCH_PREFIX.size(),
                                          name.size() - platform::SCRATCH_PREFIX.size() - LEASE_SUFFIX.size()));
        }
    }
    if (endings.empty()) return;
    platform::remove_stale_scratch_files(root);
    for (const std::string& ending : endings) {
        const auto lease = root / platform::path_from_utf8(std::string(platform::SCRATCH_PREFIX) + ending + std::string(LEASE_SUFFIX));
        if (fs::exists(fs::symlink_status(lease, error))) continue;
        const auto part = root / platform::path_from_utf8(std::string(platform::PART_PREFIX) + ending);
        if (fs::is_directory(fs::symlink_status(part, error))) fs::remove_all(part, error);
    }
}

}  // namespace

platform::Result<StagedThemeFolder> StagedThemeFolder::begin(const fs::path& root) {
    remove_killed_parts(root);
    auto lease = platform::ScratchFile::create(root, LEASE_SUFFIX);
    if (!lease) return failure("无法写入光标主题文件夹 " + platform::utf8_of(root), lease.error());
    const std::string lease_name = platform::utf8_of(lease->path().filename());
    const std::string ending = lease_name.substr(platform::SCRATCH_PREFIX.size(),
                                                 lease_name.size() - platform::SCRATCH_PREFIX.size() - LEASE_SUFFIX.size());
    const fs::path part = root / platform::path_from_utf8(std::string(platform::PART_PREFIX) + ending);
    std::error_code error;
    if (!fs::create_directory(part, error)) {
        if (!error) error = std::make_error_code(std::errc::file_exists);
        return failure("无法写入光标主题文件夹 " + platform::utf8_of(part), error);
    }
    StagedThemeFolder staged(std::move(*lease), part);
    // The theme is a folder inside the part folder: a run killed midway
    // leaves no folder of cursor files in the root that looks like a theme.
    if (!fs::create_directory(staged.theme_, error)) {
        return failure("无法写入光标主题文件夹 " + platform::utf8_of(staged.theme_), error);
    }
    return staged;
}

StagedThemeFolder::~StagedThemeFolder() {
    if (part_.empty()) return;
    std::error_code error;
    fs::remove_all(part_, error);
}

platform::Result<bool> StagedThemeFolder::place_at(const fs::path& target) {
    const auto placed = platform::rename_if_free(theme_, target);
    if (!placed) return failure("无法创建光标主题文件夹 " + platform::utf8_of(target), placed.error());
    return *placed;
}

platform::Result<fs::path> StagedThemeFolder::place_on_free_name(const std::string& name) {
    const fs::path root = part_.parent_path();
    for (int number = 1; number <= MAX_THEME_NAME_NUMBER; ++number) {
        const std::string numbered = number == 1 ? name : name + " (" + std::to_string(number) + ")";
        const fs::path target = root / platform::path_from_utf8(numbered);
        const auto placed = place_at(target);
        if (!placed) return placed.error();
        if (*placed) return target;
    }
    return platform::Error{0, "光标主题名称 " + name + " 及其编号都已被占用", false};
}

}  // namespace quorvel::packs
