#pragma once

// The one small interface between the program and the operating system.
// The build links exactly one backend: the Win32 one on Windows, the POSIX
// stand-in elsewhere. Tests swap the whole interface for a recording fake with
// ScopedOverride, so no caller ever needs to know which backend it talks to.
// No operation throws: failures come back as Error values.

#include "platform/error.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::platform {

// A cursor the system has loaded (an HCURSOR on Windows). Whoever holds it
// owns it until replace_system_cursor hands it to the system.
enum class CursorHandle : std::uintptr_t {};

// File attribute bits, with the values Windows gives them.
inline constexpr std::uint32_t ATTRIBUTE_READONLY = 0x1;
inline constexpr std::uint32_t ATTRIBUTE_HIDDEN = 0x2;
inline constexpr std::uint32_t ATTRIBUTE_SYSTEM = 0x4;
inline constexpr std::uint32_t ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr std::uint32_t ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr std::uint32_t ATTRIBUTE_NORMAL = 0x80;
inline constexpr std::uint32_t ATTRIBUTE_REPARSE_POINT = 0x400;  // a symbolic link, itself

// What a name is in itself, never what a link leads to.
struct LinkInfo {
    // A symbolic link, or on Windows also a junction: a name for another
    // place rather than the place itself.
    bool symbolic = false;
    // The names the file has, this one included.
    std::uint32_t hard_links = 1;
};

// A registry value of one of the types the cursor settings use.
struct RegistryValue {
    enum class Type { string, expand_string, dword };  // REG_SZ, REG_EXPAND_SZ, REG_DWORD
    Type type = Type::string;
    std::string text;          // the two string types
    std::uint32_t number = 0;  // REG_DWORD
    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

// An open registry key; closed when the object goes. The name "" stands for
// the key's default value.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;
    // Creates or overwrites the value `name`.
    virtual std::optional<Error> set_value(const std::string& name, const RegistryValue& value) = 0;
    // The value `name`, nothing when the key has none; a value of another
    // type than those above is an error.
    virtual Result<std::optional<RegistryValue>> value(const std::string& name) = 0;
    // Removes the value `name`; one that is not there is no error.
    virtual std::optional<Error> delete_value(const std::string& name) = 0;

    // Creates or overwrites the REG_SZ value `name` with `text`.
    std::optional<Error> set_string(const std::string& name, const std::string& text) {
        return set_value(name, RegistryValue{RegistryValue::Type::string, text, 0});
    }
    // Sets each of `values` as set_value does; the result, one for each in
    // order, says which were refused. Where a key is written whole (the
    // simulated desktop's files, each write flushed to the disk), once for
    // them all: a run of values costs one write, not one each.
    virtual std::vector<std::optional<Error>> set_values(
        const std::vector<std::pair<std::string, RegistryValue>>& values) {
        std::vector<std::optional<Error>> results;
        for (const auto& [name, value] : values) results.push_back(set_value(name, value));
        return results;
    }
};

// The value of the cursor scheme that holds the pointer size in pixels, as
// the system's own pointer size setting writes it (a REG_DWORD; without it,
// the system's default size).
inline constexpr char POINTER_SIZE_VALUE[] = "CursorBaseSize";
// The largest size that setting goes to.
inline constexpr std::uint32_t LARGEST_POINTER_SIZE = 256;
// The pointer sizes offered, smallest first: the system's standard size and
// the larger ones a high-resolution screen wants. Windows starts at 32;
// Linux desktops start at 24 and offer 24, 32, 48, 64 and 96 themselves.
inline constexpr std::array<std::uint32_t, 6> WINDOWS_POINTER_SIZES{32, 48, 64, 96, 128, 256};
inline constexpr std::array<std::uint32_t, 7> LINUX_POINTER_SIZES{24, 32, 48, 64, 96, 128, 256};

// A kind's cursor as a coming reload will find it in the cursor scheme: the
// file the scheme names or, for a file written only just before the reload,
// its contents.
struct SchemeCursor {
    std::uint32_t id = 0;
    std::filesystem::path file;
    std::vector<std::uint8_t> contents;  // empty: read `file`
};

// What prepare_reload did.
enum class Prepared {
    not_needed,  // every reload is quick here
    done,
    stopped,  // its progress report asked it to stop
};

// Told after step `done` of `total`; false asks the work to stop.
using Progress = std::function<bool(std::size_t done, std::size_t total)>;

class Platform {
public:
    virtual ~Platform() = default;

    // The running program's own executable file.
    virtual std::filesystem::path executable_path() = 0;
    virtual std::filesystem::path temp_dir() = 0;
    // Whether every user of the machine shares the temporary folder, which is
    // also emptied at boot (/tmp), so nothing meant to stay belongs in it.
    // Windows gives each user a folder of their own.
    virtual bool temp_dir_is_shared() = 0;
    virtual std::filesystem::path home_dir() = 0;
    // Where the program keeps this user's files that must last, unlike those
    // in the temporary folder, which the system's storage clean-up may take:
    // %LOCALAPPDATA%\Quorvel on Windows, $XDG_DATA_HOME/quorvel (by default
    // ~/.local/share/quorvel) elsewhere. Not created here; empty when the
    // system names no such place.
    virtual std::filesystem::path user_data_dir() = 0;
    // The value of an environment variable, or nothing when it is unset.
    virtual std::optional<std::string> environment_variable(const std::string& name) = 0;
    // The folders that hold the Xcursor themes installed on this system, the
    // user's own first; none where cursors are no Xcursor themes (Windows).
    virtual std::vector<std::filesystem::path> cursor_theme_folders() = 0;

    // Starts the file manager on `folder` without waiting for it.
    virtual void open_folder(const std::filesystem::path& folder) = 0;

    // Replaces the running process by a new run of `executable` whose argument
    // list is `arguments` (argv[0] included). Returns only on failure.
    virtual Error replace_process(const std::filesystem::path& executable,
                                  const std::vector<std::string>& arguments) = 0;

    // Loads a .cur or .ani file into a new cursor handle; every call gives a
    // handle of its own. The path is handed over unchanged.
    virtual Result<CursorHandle> load_cursor_file(const std::filesystem::path& file) = 0;
    // Makes `cursor` the desktop's system cursor `id` at once; the system then
    // owns the handle. The error's code may be 0: the system refused without
    // saying why.
    virtual std::optional<Error> replace_system_cursor(CursorHandle cursor, std::uint32_t id) = 0;
    // A new handle of its own to the same cursor, every frame of an animated
    // one included, without reading the file again.
    virtual Result<CursorHandle> copy_cursor(CursorHandle cursor) = 0;
    // Releases a handle the system has not taken over.
    virtual void destroy_cursor(CursorHandle cursor) = 0;
    // Reloads every system cursor from the user's cursor scheme, undoing all
    // replacements, and tells running programs about the change.
    virtual std::optional<Error> reload_system_cursors() = 0;
    // Makes ahead what reloading a scheme that holds `cursors` would take long
    // to make, without changing what any program shows, so that the writes
    // to the scheme and the one reload that follows them are quick. Runs on
    // any one thread while no other operation does. `progress` is told after
    // each cursor; stopping, or failing, leaves nothing behind (a failure is
    // the reload's to report). Where every reload is quick (Windows, whose
    // programs load the files the scheme names), nothing is done and each
    // write may reload as it goes.
    virtual Prepared prepare_reload(const std::vector<SchemeCursor>& cursors, const Progress& progress) {
        (void)cursors;
        (void)progress;
        return Prepared::not_needed;
    }
    // Whether the last prepare_reload read `file` whole as a cursor, and the
    // file is unchanged since, so a check of what it holds may take that
    // read's word instead of reading it again. Until the reload that follows
    // it, and only where something was made ahead.
    virtual bool cursor_read_ahead(const std::filesystem::path& file) {
        (void)file;
        return false;
    }
    // The pointer sizes to offer (one of the lists above).
    virtual std::span<const std::uint32_t> pointer_sizes() = 0;
    // The size a setting of the desktop's own, outside the cursor scheme,
    // shows the pointer at while the scheme holds none; nothing where the
    // scheme's value is the only setting (Windows, the simulated desktop) or
    // no setting names a size, so the system works one out.
    virtual std::optional<std::uint32_t> desktop_pointer_size() = 0;
    // The user's cursor scheme (HKEY_CURRENT_USER\Control Panel\Cursors),
    // opened for reading and setting values; it is never created.
    virtual Result<std::unique_ptr<RegistryKey>> open_cursor_scheme() = 0;
    // The user's named cursor schemes, each a value under
    // HKEY_CURRENT_USER\Control Panel\Cursors\Schemes; created when missing.
    virtual Result<std::unique_ptr<RegistryKey>> open_named_schemes() = 0;
    // Where the cursor scheme from before the program's first named scheme is
    // kept until it is put back (HKEY_CURRENT_USER\Software\Quorvel\Original
    // cursor scheme). Created when missing and `create` is set; otherwise a
    // missing key gives a null key.
    virtual Result<std::unique_ptr<RegistryKey>> open_original_scheme(bool create) = 0;
    // Drops that key with its values; one that is not there is no error.
    virtual std::optional<Error> delete_original_scheme() = 0;

    // Whether the process runs with administrator rights.
    virtual bool is_elevated() = 0;
    // Starts `executable` elevated with `arguments` as its parameters. Each
    // argument reaches the new run intact, whatever it contains.
    virtual std::optional<Error> start_elevated(const std::filesystem::path& executable,
                                                const std::vector<std::string>& arguments) = 0;

    virtual Result<std::uint32_t> file_attributes(const std::filesystem::path& path) = 0;
    // Replaces the attribute bits of a file or folder.
    virtual std::optional<Error> set_file_attributes(const std::filesystem::path& path,
                                                     std::uint32_t attributes) = 0;
    // The name `path` itself, without following it when it is a link.
    virtual Result<LinkInfo> link_info(const std::filesystem::path& path) = 0;

    // Nothing when a shortcut's icon can be changed here; otherwise why not.
    virtual std::optional<Error> shortcut_facility() = 0;
    // Opens the shortcut file, sets its icon location and saves it back.
    virtual std::optional<Error> set_shortcut_icon(const std::filesystem::path& shortcut,
                                                   const std::filesystem::path& icon, int icon_index) = 0;

    // Whether the shell keeps an icon cache ("ie4uinit.exe -show" refreshes
    // it, IconCache.db holds it); a desktop without one needs no refresh
    // after an icon change.
    virtual bool has_shell_icon_cache() = 0;
    // Runs `program` with `arguments` through the command interpreter and waits
    // for it at most `limit`; the interpreter's exit status, or an error when
    // it could not start or was killed because the limit passed.
    virtual Result<int> run_command(const std::string& program, const std::vector<std::string>& arguments,
                                    std::chrono::milliseconds limit) = 0;

    // What the last reload of the cursors reached and which programs take it
    // only when started again, for the user; nothing where the system's own
    // rule holds (Windows: fully after the next start of the computer).
    virtual std::optional<std::string> cursor_change_note() { return std::nullopt; }
};

// The argument list this process was started with, argv[0] included, as the
// system holds it: libraries (Qt among them) remove the options they take
// from the list they are handed, and a new run must get those too.
std::vector<std::string> process_arguments();

// The backend in use: the native one unless a test has overridden it.
Platform& os();

// The backend the build links for this operating system.
Platform& native();

// Makes `replacement` the backend for the lifetime of this object (tests).
class ScopedOverride {
public:
    explicit ScopedOverride(Platform& replacement);
    ~ScopedOverride();
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

private:
    Platform* previous_;
};

}  // namespace quorvel::platform
