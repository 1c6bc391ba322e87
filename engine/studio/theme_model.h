#pragma once

// A cursor theme held in memory while the studio edits it: each role's file
// as bytes with what the cursor reader made of it and what the checks found.
// The folder on disk is read once, on load, and written only by save, which
// builds the theme aside and renames it into place; a folder changed on disk
// since it was loaded is never overwritten silently.

#include "engine/diagnostics.h"
#include "engine/packs/staged_theme_folder.h"
#include "engine/studio/hot_spot_edit.h"
#include "engine/theme_checks.h"
#include "formats/cursor_layout.h"
#include "formats/cursor_reader.h"
#include "formats/outcome.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::studio {

// A role's file in the theme's copy: its bytes and where everything sits in
// them (sizes, hot spots, frames, rates); no pixel is decoded until a view
// asks for it (decode_role_file), so a theme opens in the time its files
// take to be read and walked.
struct RoleFile {
    std::vector<std::uint8_t> bytes;
    CursorLayout layout;
    std::string extension;  // ".cur" or ".ani", from the content
    // An animation's steps as the reader plays them (CursorFile's sequence
    // and rates_jiffies); empty for a still cursor.
    std::vector<std::uint32_t> sequence;
    std::vector<std::uint32_t> rates_jiffies;
};

// A role's file from its bytes: refused, with the reader's reason, when the
// cursor reader cannot use its structure or it is an icon.
Outcome<RoleFile> read_role_file(std::vector<std::uint8_t> bytes);

// The role's cursor decoded as far as `options` asks: CursorPixels::shown
// with the tile's side for a tile, every image for the hot-spot view and the
// rows of sizes. A damaged image the structure did not show is refused here.
Outcome<CursorFile> decode_role_file(const RoleFile& file, CursorReadOptions options = {});

// Of frame `frame` (0 for a still cursor) only the image a display of `side`
// pixels takes (source_for_size): a tile decodes one small image where the
// file holds six sizes up to a 256 PNG, and an animation's frames one by
// one as they come up. The hot spot is in the image's own pixels.
Outcome<CursorFrame> decode_role_image(const RoleFile& file, std::size_t frame, int side);

struct ThemeRole {
    std::uint32_t id = 0;
    std::string_view key;    // the file stem, "normal"
    std::string_view label;  // "常态光标"
    std::optional<RoleFile> file;  // nothing: "未设置"
    // Why the folder's file for this role could not be taken (not a cursor,
    // cut short, a folder, a link, unreadable); the role then stays empty
    // and the file on disk is kept as it is by a save.
    std::optional<Failure> load_failure;
    std::vector<ThemeProblem> problems;  // check_cursor_file of the file, and the load failure
};

// What a folder held when loaded: each entry's name, size and modification
// time, to tell on save whether someone changed it meanwhile. A file
// rewritten at its size within the clock's step (Wine gives such files the
// same time) passes this; the model compares its role files' bytes too.
struct FolderSnapshot {
    struct Entry {
        std::string name;
        std::uintmax_t size = 0;
        std::int64_t modified = 0;  // file_time_type ticks
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    std::vector<Entry> entries;  // sorted by name
    friend bool operator==(const FolderSnapshot&, const FolderSnapshot&) = default;
};

Outcome<FolderSnapshot> snapshot_folder(const std::filesystem::path& folder);

class ThemeModel {
public:
    // A new theme with every role empty, to be saved under `name` in `root`.
    ThemeModel(std::filesystem::path root, std::string name);

    // The theme folder `folder` read into memory: its "<key>.cur" or
    // "<key>.ani" files (a ".cur" wins, as in the theme browser). A role
    // whose file cannot be taken records why and stays empty; the load fails
    // only when the folder itself cannot be listed.
    static Outcome<ThemeModel> load(const std::filesystem::path& folder, DiagnosticSink& sink);

    // The developer theme folder (files named by the kinds' developer stems)
    // as a copy to be saved with save_as: save refuses it.
    static Outcome<ThemeModel> load_developer_theme(const std::filesystem::path& folder, DiagnosticSink& sink);

    const std::string& name() const { return name_; }
    // Where save writes: root / name.
    std::filesystem::path folder() const;
    // The seventeen roles, the ten older keys first, as the selection dialog
    // orders them (cursor_types).
    const std::vector<ThemeRole>& roles() const { return roles_; }
    const ThemeRole* role(std::uint32_t id) const;
    // Every problem: each role's, then the empty roles'.
    std::vector<ThemeProblem> problems() const;
    bool modified() const { return modified_; }

    // Sets a role's file from its bytes; a file the cursor reader refuses
    // leaves the role as it was and gives the reader's reason.
    Outcome<void> set_role(std::uint32_t id, std::vector<std::uint8_t> bytes);
    void clear_role(std::uint32_t id);
    // The repairs and the hot-spot edit, on the role's copy only.
    Outcome<void> fill_role_from(std::uint32_t id, std::uint32_t source);
    Outcome<void> set_hot_spot(std::uint32_t id, HotSpot hot_spot);
    Outcome<void> align_hot_spots(std::uint32_t id);
    Outcome<void> add_missing_sizes(std::uint32_t id);

    // Whether the folder on disk differs from what load saw (or, for a new
    // theme, whether something now has its name).
    bool changed_on_disk() const;

    // Builds the theme aside (its role files, and every other file the
    // folder held, kept as it was) and renames it into place; the old folder
    // goes only once the new one is in place. Refused as `changed_on_disk`
    // when the folder changed since load, unless `overwrite_changes`; a
    // failure (a full disk among them) leaves the folder as it was. Gives
    // the folder written; the model then takes it as loaded.
    Outcome<std::filesystem::path> save(DiagnosticSink& sink, bool overwrite_changes = false);

    // Saves a copy under another name in `root` (the developer theme, a
    // theme the program cannot write), with the other files of the folder it
    // was loaded from; never replaces a folder: a name in use is refused as
    // `changed_on_disk`, a name that is no safe folder name
    // (packs::safe_folder_name) as `unsupported`. The model then edits the
    // copy.
    Outcome<std::filesystem::path> save_as(const std::filesystem::path& root, const std::string& name,
                                           DiagnosticSink& sink);

private:
    enum class Naming { user, developer };
    static Outcome<ThemeModel> load(const std::filesystem::path& folder, Naming naming, DiagnosticSink& sink);
    void recheck(ThemeRole& role);
    // Before the user changes `role`'s file: what the folder held is kept in
    // mind for changed_on_disk.
    void editing(const ThemeRole& role);
    // After the user changed `role`: the model owns it, and it is written anew.
    void edited(ThemeRole& role);
    // Whether `path` holds the bytes the role's file had when loaded.
    bool holds_loaded_bytes(std::size_t role, const std::filesystem::path& path) const;
    ThemeRole* find(std::uint32_t id);
    Outcome<void> replace(std::uint32_t id, Outcome<std::vector<std::uint8_t>> bytes);
    Outcome<void> edit(std::uint32_t id, Outcome<std::vector<std::uint8_t>> (*change)(std::span<const std::uint8_t>));
    // Writes the theme into `staged`: the folder's other files first. Files
    // kept as they were are linked when `link_kept_files` (the folder that
    // replaces their own), else copied.
    Outcome<void> write_into(const std::filesystem::path& staged, bool link_kept_files) const;
    // A part folder of `root` (made when missing) with the theme written into it.
    Outcome<packs::StagedThemeFolder> built_aside(const std::filesystem::path& root, bool link_kept_files) const;
    void take_as_saved(const std::filesystem::path& folder);

    std::filesystem::path root_;
    std::string name_;
    std::vector<ThemeRole> roles_;
    // Per role (same order): whether the model decides the role's files on
    // save. A role whose file could not be loaded and that was not edited
    // keeps its file on disk as it is.
    std::vector<bool> owned_;
    // Per role: the file it had in loaded_from_ when loaded (or last saved).
    // While the copy holds that file's bytes a save links it into the new
    // folder instead of writing it again; once edited, the CRC-32 of those
    // bytes stays, so changed_on_disk can still tell the file was rewritten.
    struct LoadedFile {
        std::string name;  // empty: the role had no file of the model's
        std::optional<std::uint32_t> edited_away;
        bool unchanged() const { return !name.empty() && !edited_away; }
    };
    std::vector<LoadedFile> loaded_;
    std::filesystem::path loaded_from_;       // empty for a new theme
    Naming naming_ = Naming::user;
    std::optional<FolderSnapshot> snapshot_;  // of loaded_from_; nothing for a theme never saved
    bool modified_ = false;
};

// Renames a theme folder within its root to `new_name`, which must be a
// folder name safe_folder_name leaves as it is; a name in use is refused.
Outcome<std::filesystem::path> rename_theme_folder(const std::filesystem::path& folder, const std::string& new_name);

// Moves a theme folder to the system's wastebasket; where there is none
// (another disk without a trash folder of ours, a system without one) it is
// refused as `unsupported` and nothing is deleted: the caller asks whether
// to delete it for good (delete_theme_folder_for_good).
Outcome<void> delete_theme_folder(const std::filesystem::path& folder);
Outcome<void> delete_theme_folder_for_good(const std::filesystem::path& folder);

}  // namespace quorvel::studio
