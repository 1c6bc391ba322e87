#pragma once

// The simulated desktop's state: its own table of system cursors, and the
// user's cursor scheme and the live cursor table kept as small text files in
// the state folder ($XDG_STATE_HOME/quorvel-desktop, by default
// ~/.local/state/quorvel-desktop). Failures of the simulated Windows
// facilities carry the codes Windows gives them.

#include "platform/error.h"
#include "platform/platform.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel::platform::posix {

inline constexpr int WINDOWS_SUCCESS = 0;
inline constexpr int WINDOWS_ERROR_FILE_NOT_FOUND = 2;
inline constexpr int WINDOWS_ERROR_PATH_NOT_FOUND = 3;
inline constexpr int WINDOWS_ERROR_ACCESS_DENIED = 5;
inline constexpr int WINDOWS_ERROR_INVALID_DATA = 13;
inline constexpr int WINDOWS_ERROR_NOT_SUPPORTED = 50;
inline constexpr int WINDOWS_ERROR_INVALID_PARAMETER = 87;
inline constexpr int WINDOWS_ERROR_FILE_INVALID = 1006;
inline constexpr int WINDOWS_ERROR_INVALID_CURSOR_HANDLE = 1402;

// The error for a Windows code, with Windows' own text for it.
Error windows_error(int code);
// The same code with a text of our own, where Windows' would not say why.
Error windows_error(int code, std::string message);

// The system cursors the desktop has, by id, each with the name of the value
// that holds its file in the cursor scheme.
struct SystemCursor {
    std::uint32_t id;
    std::string_view scheme_value;
};
std::optional<SystemCursor> system_cursor(std::uint32_t id);
// The same by the scheme value's name, compared as registry names are.
std::optional<SystemCursor> system_cursor_named(std::string_view scheme_value);

// Named values, in file order, each with its registry type (text written by
// anything but the registry layer is REG_SZ). Names compare without regard to
// ASCII case, as registry value names do; "" is a key's default value.
struct NamedValue {
    NamedValue(std::string_view value_name, std::string value_text,
               RegistryValue::Type value_type = RegistryValue::Type::string)
        : name(value_name), text(std::move(value_text)), type(value_type) {}
    std::string name;
    std::string text;  // a REG_DWORD in decimal
    RegistryValue::Type type;
};
using Values = std::vector<NamedValue>;
void set_value(Values& values, const std::string& name, const std::string& text,
               RegistryValue::Type type = RegistryValue::Type::string);
// The value `name`, or nothing.
const NamedValue* find_value(const Values& values, std::string_view name);
// Removes the value `name`, if there is one.
void remove_value(Values& values, std::string_view name);

// The state files. Whichever of the folder and its two files is missing is
// made again before each use: a missing scheme as a new desktop has it, every
// system cursor's value empty, meaning the system's own cursor; a missing live
// table as a copy of the scheme.
std::filesystem::path scheme_file();
std::filesystem::path live_table_file();
// The named schemes (Control Panel\Cursors\Schemes) and the scheme kept from
// before the first of them; made only when first written.
std::filesystem::path named_schemes_file();
std::filesystem::path original_scheme_file();
std::optional<Error> prepare_desktop();

Result<Values> read_values(const std::filesystem::path& file);
std::optional<Error> write_values(const std::filesystem::path& file, const Values& values);

}  // namespace quorvel::platform::posix
