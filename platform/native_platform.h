/*
 * Declares the one concrete class through which the Platform interface reaches the operating
 * system: paths and environment, cursors and their registry schemes, elevation, file attributes,
 * shortcuts and commands. It adds no data members of its own. Failures come back as values: a
 * Result holds either the value or an Error, and an empty optional<Error> means success.
 */
#pragma once

// The backend class the build links. Each backend defines its operations by
// topic in its own folder (win32/ or posix/); CMake picks one set. On Linux
// the X11 desktop backend (x11/desktop.h) derives from the POSIX stand-in and
// takes over its cursor operations.

#include "platform/platform.h"

namespace quorvel::platform {

// Every operation is marked override, so a signature that drifts from Platform's stops the build.
// None is final, which lets a derived desktop backend replace some of them and inherit the rest.
class NativePlatform : public Platform {
public:
    std::filesystem::path executable_path() override;
    std::filesystem::path temp_dir() override;
    bool temp_dir_is_shared() override;
    std::filesystem::path home_dir() override;
    std::filesystem::path user_data_dir() override;
    std::optional<std::string> environment_variable(const std::string& name) override;
    std::vector<std::filesystem::path> cursor_theme_folders() override;
    void open_folder(const std::filesystem::path& folder) override;
    // Returns a plain Error, not an optional one: there is no value for success, because a
    // replaced process does not come back to its caller.
    Error replace_process(const std::filesystem::path& executable,
                          const std::vector<std::string>& arguments) override;

    Result<CursorHandle> load_cursor_file(const std::filesystem::path& file) override;
    std::optional<Error> replace_system_cursor(CursorHandle cursor, std::uint32_t id) override;
    Result<CursorHandle> copy_cursor(CursorHandle cursor) override;
    void destroy_cursor(CursorHandle cursor) override;
    std::optional<Error> reload_system_cursors() override;
    std::span<const std::uint32_t> pointer_sizes() override;
    std::optional<std::uint32_t> desktop_pointer_size() override;
    // Each of the three open calls hands over a key object that the caller alone owns through the
    // unique_ptr.
    Result<std::unique_ptr<RegistryKey>> open_cursor_scheme() override;
    Result<std::unique_ptr<RegistryKey>> open_named_schemes() override;
    Result<std::unique_ptr<RegistryKey>> open_original_scheme(bool create) override;
    std::optional<Error> delete_original_scheme() override;

    bool is_elevated() override;
    std::optional<Error> start_elevated(const std::filesystem::path& executable,
                                        const std::vector<std::string>& arguments) override;

    Result<std::uint32_t> file_attributes(const std::filesystem::path& path) override;
    std::optional<Error> set_file_attributes(const std::filesystem::path& path, std::uint32_t attributes) override;
    Result<LinkInfo> link_info(const std::filesystem::path& path) override;

    std::optional<Error> shortcut_facility() override;
    std::optional<Error> set_shortcut_icon(const std::filesystem::path& shortcut, const std::filesystem::path& icon,
                                           int icon_index) override;

    bool has_shell_icon_cache() override;
    Result<int> run_command(const std::string& program, const std::vector<std::string>& arguments,
                            std::chrono::milliseconds limit) override;
};

}  // namespace quorvel::platform
