#pragma once

// A recording stand-in for the whole platform layer: every fixed place points
// into the test's own folders, and every call that would touch the machine is
// recorded (in order, in `calls`) and answered from the fields below.

#include "platform/platform.h"

#include <map>

namespace quorvel::testing {

class FakePlatform : public platform::Platform {
public:
    std::filesystem::path executable;
    std::filesystem::path temp;
    std::filesystem::path home;
    std::filesystem::path user_data;
    // As on Windows unless a test says otherwise.
    bool temp_shared = false;
    std::map<std::string, std::string> environment;
    // None, as on Windows, unless a test installs themes.
    std::vector<std::filesystem::path> theme_folders;
    platform::Error replace_error{2, "The system cannot find the file specified."};

    // Cursors: loads succeed with handles 1, 2, 3, ... unless the path has an
    // error here; replacements and the reload succeed unless told otherwise.
    std::map<std::filesystem::path, platform::Error> load_errors;
    std::map<std::uint32_t, platform::Error> replace_cursor_errors;
    // Copies succeed with the next handle unless this is set.
    std::optional<platform::Error> copy_error;
    std::optional<platform::Error> reload_error;
    // What a reload says it reached, as a desktop beyond Windows says it.
    std::optional<std::string> change_note;
    // How prepare_reload answers: as Windows does unless a test makes the
    // reload a slow one (the X11 desktop), whose preparation then steps
    // through `prepare_steps` cursors, `prepare_step` each, until told to
    // stop.
    platform::Prepared prepare_answer = platform::Prepared::not_needed;
    std::chrono::milliseconds prepare_step{0};

    // The registry keys: each value's text (a REG_DWORD in decimal) and, for
    // a value that is no REG_SZ, its type. The cursor scheme key also says
    // what opening it and setting a value (by name) answer.
    using ValueTypes = std::map<std::string, platform::RegistryValue::Type>;
    std::map<std::string, std::string> scheme;
    ValueTypes scheme_types;
    std::optional<platform::Error> open_scheme_error;
    std::map<std::string, platform::Error> set_string_errors;
    // Control Panel\Cursors\Schemes.
    std::map<std::string, std::string> named_schemes;
    ValueTypes named_scheme_types;
    // The scheme kept from before the first named one, while the key exists.
    std::optional<std::map<std::string, std::string>> original_scheme;
    ValueTypes original_scheme_types;
    // A value of those two keys, named as the calls are ("Schemes\\neon"),
    // that is refused for lack of rights.
    std::optional<std::string> refused_value;

    bool elevated = true;
    std::optional<platform::Error> start_elevated_error;
    std::vector<std::string> elevated_arguments;

    // Attributes by path; a path not listed does not exist.
    std::map<std::filesystem::path, std::uint32_t> attributes;
    std::map<std::filesystem::path, platform::Error> set_attribute_errors;
    // What a name is, by path; a path not listed is a plain name of a file
    // with no other name.
    std::map<std::filesystem::path, platform::LinkInfo> links;

    std::optional<platform::Error> shortcut_unavailable;
    std::optional<platform::Error> shortcut_error;

    // The pointer sizes offered, as on Windows unless a test says otherwise,
    // and the size a desktop setting outside the scheme gives the pointer.
    std::vector<std::uint32_t> offered_sizes{platform::WINDOWS_POINTER_SIZES.begin(),
                                             platform::WINDOWS_POINTER_SIZES.end()};
    std::optional<std::uint32_t> desktop_size;

    bool shell_icon_cache = true;
    platform::Result<int> command_result = 0;

    // One line per recorded call, such as "open_folder /tmp/x" or
    // "replace_system_cursor 1 32512".
    std::vector<std::string> calls;
    std::vector<std::string> replaced_arguments;
    // The calls less those that only read the cursor scheme, as a dialog
    // does that shows the pointer size.
    std::vector<std::string> changes() const;

    std::filesystem::path executable_path() override { return executable; }
    std::filesystem::path temp_dir() override { return temp; }
    bool temp_dir_is_shared() override { return temp_shared; }
    std::filesystem::path home_dir() override { return home; }
    std::filesystem::path user_data_dir() override { return user_data; }
    std::optional<std::string> environment_variable(const std::string& name) override;
    std::vector<std::filesystem::path> cursor_theme_folders() override { return theme_folders; }
    void open_folder(const std::filesystem::path& folder) override;
    platform::Error replace_process(const std::filesystem::path& executable_file,
                                    const std::vector<std::string>& arguments) override;

    platform::Result<platform::CursorHandle> load_cursor_file(const std::filesystem::path& file) override;
    std::optional<platform::Error> replace_system_cursor(platform::CursorHandle cursor, std::uint32_t id) override;
    platform::Result<platform::CursorHandle> copy_cursor(platform::CursorHandle cursor) override;
    void destroy_cursor(platform::CursorHandle cursor) override;
    std::optional<platform::Error> reload_system_cursors() override;
    platform::Prepared prepare_reload(const std::vector<platform::SchemeCursor>& cursors,
                                      const platform::Progress& progress) override;
    std::span<const std::uint32_t> pointer_sizes() override { return offered_sizes; }
    std::optional<std::uint32_t> desktop_pointer_size() override { return desktop_size; }
    std::optional<std::string> cursor_change_note() override { return change_note; }
    platform::Result<std::unique_ptr<platform::RegistryKey>> open_cursor_scheme() override;
    platform::Result<std::unique_ptr<platform::RegistryKey>> open_named_schemes() override;
    platform::Result<std::unique_ptr<platform::RegistryKey>> open_original_scheme(bool create) override;
    std::optional<platform::Error> delete_original_scheme() override;

    bool is_elevated() override { return elevated; }
    std::optional<platform::Error> start_elevated(const std::filesystem::path& executable_file,
                                                  const std::vector<std::string>& arguments) override;

    platform::Result<std::uint32_t> file_attributes(const std::filesystem::path& path) override;
    std::optional<platform::Error> set_file_attributes(const std::filesystem::path& path,
                                                       std::uint32_t value) override;
    platform::Result<platform::LinkInfo> link_info(const std::filesystem::path& path) override;

    std::optional<platform::Error> shortcut_facility() override { return shortcut_unavailable; }
    std::optional<platform::Error> set_shortcut_icon(const std::filesystem::path& shortcut,
                                                     const std::filesystem::path& icon, int icon_index) override;

    bool has_shell_icon_cache() override { return shell_icon_cache; }
    platform::Result<int> run_command(const std::string& program, const std::vector<std::string>& arguments,
                                      std::chrono::milliseconds limit) override;

private:
    std::uintptr_t next_handle_ = 1;
};

}  // namespace quorvel::testing
