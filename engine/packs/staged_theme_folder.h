#pragma once

// A theme folder built aside before it takes its place: a part folder of the
// theme root, held by a lease (a scratch file) for as long as the build
// runs, so that a run killed midway leaves it marked for the next build to
// remove, and nothing in the root that looks like a theme meanwhile.

#include "platform/error.h"
#include "platform/files.h"

#include <filesystem>
#include <string>
#include <utility>

namespace quorvel::packs {

inline constexpr int MAX_THEME_NAME_NUMBER = 1000;

class StagedThemeFolder {
public:
    // Removes the part folders of killed builds in `root` (which must
    // exist), then makes a new one with an empty theme folder inside.
    static platform::Result<StagedThemeFolder> begin(const std::filesystem::path& root);

    StagedThemeFolder(StagedThemeFolder&& other) noexcept
        : lease_(std::move(other.lease_)), part_(std::exchange(other.part_, {})), theme_(std::move(other.theme_)) {}
    StagedThemeFolder& operator=(StagedThemeFolder&&) = delete;
    // The part folder goes, whatever it still holds.
    ~StagedThemeFolder();

    // Where the theme's files are written.
    const std::filesystem::path& folder() const { return theme_; }

    // Renames the built folder onto `root`/`name`, or `name` (2), (3), ...
    // up to (MAX_THEME_NAME_NUMBER) when that is taken: nothing that exists
    // is replaced.
    platform::Result<std::filesystem::path> place_on_free_name(const std::string& name);

    // Renames the built folder onto `target` only when nothing has that
    // name; false when something has.
    platform::Result<bool> place_at(const std::filesystem::path& target);

private:
    StagedThemeFolder(platform::ScratchFile lease, std::filesystem::path part)
        : lease_(std::move(lease)), part_(std::move(part)), theme_(part_ / "theme") {}

    platform::ScratchFile lease_;
    std::filesystem::path part_;
    std::filesystem::path theme_;
};

}  // namespace quorvel::packs
