/*
 * Simulates the cursor settings of a Windows desktop with text files in a state folder. A caller
 * reads one of them whole into a list of values, looks up or changes entries in memory, and writes
 * the whole list back. prepare_desktop has to run before the scheme or the live table is read,
 * because read_values reports a missing file as an error, not as an empty list. Value names match
 * without regard to case, as in the registry.
 */
#include "platform/posix/desktop.h"

#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/posix/support.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

namespace quorvel::platform::posix {

namespace {

namespace fs = std::filesystem;

// The desktop's own cursors, as a Windows desktop has them; the engine's
// kinds name these ids and values.
constexpr std::array<SystemCursor, 17> SYSTEM_CURSORS{{
    {32512, "Arrow"},
    {32649, "Hand"},
    {32515, "Crosshair"},
    {32513, "IBeam"},
    {32514, "Wait"},
    {32650, "AppStarting"},
    {32651, "Help"},
    {32646, "SizeAll"},
    {32643, "SizeNESW"},
    {32645, "SizeNS"},
    {32642, "SizeNWSE"},
    {32644, "SizeWE"},
    {32516, "UpArrow"},
    {32648, "No"},
    {32631, "NWPen"},
    {32671, "Pin"},
    {32672, "Person"},
}};

// A code not listed gives an empty text, so the Error built from it carries only its number and
// kind.
std::string_view windows_text(int code) {
    switch (code) {
        case WINDOWS_SUCCESS: return "The operation completed successfully.";
        case WINDOWS_ERROR_FILE_NOT_FOUND: return "The system cannot find the file specified.";
        case WINDOWS_ERROR_PATH_NOT_FOUND: return "The system cannot find the path specified.";
        case WINDOWS_ERROR_ACCESS_DENIED: return "Access is denied.";
        case WINDOWS_ERROR_INVALID_DATA: return "The data is invalid.";
        case WINDOWS_ERROR_NOT_SUPPORTED: return "The request is not supported.";
        case WINDOWS_ERROR_INVALID_PARAMETER: return "The parameter is incorrect.";
        case WINDOWS_ERROR_FILE_INVALID:
            return "The volume for a file has been externally altered so that the opened file is no longer valid.";
        case WINDOWS_ERROR_INVALID_CURSOR_HANDLE: return "Invalid cursor handle.";
        default: return {};
    }
}

// One value per line as name=value; a backslash escapes a line feed ("\n"),
// an equals sign in a name and itself, so any text survives the round trip.
// A value of another type than REG_SZ starts with a mark no escaped text
// holds: "\E" for REG_EXPAND_SZ, "\D" for a REG_DWORD in decimal.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        // The backslash must be escaped too, or a text holding a backslash followed by n would
        // come back as a line feed.
        if (c == '\\' || c == '=') out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

// A plain string gets no mark, so a line without one reads back as REG_SZ.
std::string_view type_mark(RegistryValue::Type type) {
    switch (type) {
        case RegistryValue::Type::expand_string: return "\\E";
        case RegistryValue::Type::dword: return "\\D";
        case RegistryValue::Type::string: break;
    }
    return {};
}

// Undoes escaped and type_mark in one pass: the first bare equals sign moves on from the name to
// the text, and later ones are kept as text. For example, a\=b=\D32 gives the name a=b, the type
// dword and the text 32. A lone backslash at the end of the line stands for itself.
NamedValue parsed_line(std::string_view line) {
    NamedValue entry({}, {});
    std::string* field = &entry.name;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            ++i;
            // A mark counts only before any text of the value. A string that itself starts with a
            // backslash and E is stored with the backslash doubled, so it is not taken for one.
            if (field == &entry.text && entry.text.empty() && (line[i] == 'E' || line[i] == 'D')) {
                entry.type = line[i] == 'E' ? RegistryValue::Type::expand_string : RegistryValue::Type::dword;
                continue;
            }
            field->push_back(line[i] == 'n' ? '\n' : line[i]);
        } else if (line[i] == '=' && field == &entry.name) {
            field = &entry.text;
        } else {
            field->push_back(line[i]);
        }
    }
    return entry;
}

fs::path state_folder() { return base_folder("XDG_STATE_HOME", fs::path(".local") / "state") / "quorvel-desktop"; }

}  // namespace

Error windows_error(int code) { return windows_error(code, std::string(windows_text(code))); }

// Lets a caller pair a code with its own message, as the cursor loader does with code 0; the kind
// still follows from the code.
Error windows_error(int code, std::string message) {
    return Error{code, std::move(message), kind_of_windows_code(code)};
}

std::optional<SystemCursor> system_cursor(std::uint32_t id) {
    for (const auto& cursor : SYSTEM_CURSORS) {
        if (cursor.id == id) return cursor;
    }
    return std::nullopt;
}

std::optional<SystemCursor> system_cursor_named(std::string_view scheme_value) {
    for (const auto& cursor : SYSTEM_CURSORS) {
        if (equal_ignoring_case(cursor.scheme_value, scheme_value)) return cursor;
    }
    return std::nullopt;
}

// An existing entry keeps its place and the spelling of its name, but takes the new type along
// with the text, so a former dword does not keep its mark.
void set_value(Values& values, const std::string& name, const std::string& text, RegistryValue::Type type) {
    for (auto& entry : values) {
        if (equal_ignoring_case(entry.name, name)) {
            entry.text = text;
            entry.type = type;
            return;
        }
    }
    values.emplace_back(name, text, type);
}

// The pointer leads into `values` itself, so adding or removing entries can leave it dangling.
const NamedValue* find_value(const Values& values, std::string_view name) {
    for (const auto& entry : values) {
        if (equal_ignoring_case(entry.name, name)) return &entry;
    }
    return nullptr;
}

void remove_value(Values& values, std::string_view name) {
    std::erase_if(values, [&](const NamedValue& entry) { return equal_ignoring_case(entry.name, name); });
}

fs::path scheme_file() { return state_folder() / "cursor-scheme"; }

fs::path live_table_file() { return state_folder() / "live-cursors"; }

fs::path named_schemes_file() { return state_folder() / "cursor-schemes"; }

fs::path original_scheme_file() { return state_folder() / "original-cursor-scheme"; }

std::optional<Error> prepare_desktop() {
    std::error_code error;
    fs::create_directories(state_folder(), error);
    if (error) return error_from(error);
    // Each file on its own: a full disk or a user's tidying may have taken
    // one and left the other, and a desktop missing either would refuse every
    // cursor change from then on. A dangling link counts as missing.
    if (!fs::exists(scheme_file(), error)) {
        // Every system cursor gets an entry with an empty text, so a new scheme names no files.
        Values empty;
        for (const auto& cursor : SYSTEM_CURSORS) empty.emplace_back(cursor.scheme_value, "");
        if (auto failed = write_values(scheme_file(), empty)) return failed;
    }
    // This comes after the scheme's check because the table is copied from that file, which must
    // exist by now.
    if (!fs::exists(live_table_file(), error)) {
        // As at logon, the live cursors start as the scheme has them.
        const auto scheme = read_values(scheme_file());
        if (!scheme) return scheme.error();
        return write_values(live_table_file(), *scheme);
    }
    return std::nullopt;
}

Result<Values> read_values(const fs::path& file) {
    std::error_code error;
    // Also turns away folders and pipes; opening a pipe could block.
    if (!fs::is_regular_file(file, error)) return windows_error(WINDOWS_ERROR_FILE_NOT_FOUND);
    std::ifstream in(file, std::ios::binary);
    if (!in) return windows_error(WINDOWS_ERROR_ACCESS_DENIED);
    Values values;
    std::string line;
    while (std::getline(in, line)) {
        // Only blank lines are skipped: a default value with an empty name and text is stored as a
        // single equals sign and survives.
        if (!line.empty()) values.push_back(parsed_line(line));
    }
    return values;
}

std::optional<Error> write_values(const fs::path& file, const Values& values) {
    std::string text;
    for (const auto& [name, value, type] : values) {
        // The mark is added outside escaped, which would double its backslash. A dword
        // CursorBaseSize of 48 becomes CursorBaseSize=\D48.
        text += escaped(name) + "=" + std::string(type_mark(type)) + escaped(value) + "\n";
    }
    auto failed = write_file_atomically(file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    // A refused write gets the same Windows code as a refused read; other failures pass through
    // unchanged.
    if (failed && failed->access_denied) return windows_error(WINDOWS_ERROR_ACCESS_DENIED);
    return failed;
}

}  // namespace quorvel::platform::posix
