// The Windows cursor pack of a theme: its files named as packs name them and
// an install.inf that the system's right-click "安装" runs for the user
// alone, without administrator rights.

#include "engine/packs/archive_writer.h"
#include "engine/packs/inf_text.h"
#include "engine/packs/theme_export.h"

#include "engine/cursor_kinds.h"
#include "engine/named_scheme.h"

#include <algorithm>
#include <array>

namespace quorvel::packs {

namespace {

struct PackName {
    std::uint32_t kind_id;
    std::string_view stem;
};

// Windows' own descriptions of the roles, the names most packs give their
// files, and names the role guess of an import knows as well.
constexpr std::array<PackName, 17> PACK_NAMES{{
    {OCR_NORMAL, "Normal Select"},     {OCR_HELP, "Help Select"},         {OCR_APPSTARTING, "Working in Background"},
    {OCR_WAIT, "Busy"},                {OCR_CROSS, "Precision Select"},   {OCR_IBEAM, "Text Select"},
    {OCR_NWPEN, "Handwriting"},        {OCR_NO, "Unavailable"},           {OCR_SIZENS, "Vertical Resize"},
    {OCR_SIZEWE, "Horizontal Resize"}, {OCR_SIZENWSE, "Diagonal Resize 1"}, {OCR_SIZENESW, "Diagonal Resize 2"},
    {OCR_SIZEALL, "Move"},             {OCR_UP, "Alternate Select"},      {OCR_HAND, "Link Select"},
    {OCR_PIN, "Location Select"},      {OCR_PERSON, "Person Select"},
}};

// The files go to the user's own application data folder (CSIDL_APPDATA,
// %APPDATA%): setupapi writes there for a user without administrator
// rights, where the Windows folder, which packs of old use, needs them.
constexpr std::string_view USER_APPDATA_DIRID = "16410";
constexpr std::string_view CURSORS_FOLDER = "Cursors";

std::string_view registry_value_of(std::uint32_t kind_id) {
    for (const CursorKind& kind : CURSOR_KINDS) {
        if (kind.id == kind_id) return kind.registry_value;
    }
    return {};
}

const ExportCursor* cursor_of(const ExportTheme& theme, std::uint32_t kind_id) {
    const auto found = std::find_if(theme.cursors.begin(), theme.cursors.end(),
                                    [&](const ExportCursor& cursor) { return cursor.kind_id == kind_id; });
    return found == theme.cursors.end() ? nullptr : &*found;
}

// A [Strings] value: one quoted line, a quote doubled as setupapi reads it
// back. Line breaks and other control characters, which no line of an .inf
// can hold, become blanks. A '%' stays as it is: setupapi substitutes the
// fields that name a string, never the string's own text.
std::string inf_string(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"') {
            quoted += "\"\"";
        } else if (byte < 0x20 || byte == 0x7F) {
            quoted += ' ';
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// The installed file of `kind_id`, as a field setupapi substitutes when it
// writes the value: the folder it copied the file to, then its name.
std::string installed_path(std::uint32_t kind_id) {
    return "%" + std::string(USER_APPDATA_DIRID) + "%\\%CUR_DIR%\\%" + std::string(registry_value_of(kind_id)) + "%";
}

void append_utf16le(std::vector<std::uint8_t>& out, char32_t c) {
    const auto unit = [&](std::uint32_t u) {
        out.push_back(static_cast<std::uint8_t>(u));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
    };
    if (c < 0x10000) {
        unit(c);
    } else {
        unit(0xD800 + ((c - 0x10000) >> 10));
        unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
}

// `text` is well-formed UTF-8: every name in it went through decode_inf_text.
std::vector<std::uint8_t> utf16le_with_bom(std::string_view text) {
    std::vector<std::uint8_t> out{0xFF, 0xFE};
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        append_utf16le(out, c);
        i += length;
    }
    return out;
}

}  // namespace

std::string pack_file_name(const ExportCursor& cursor) {
    const auto name = std::find_if(PACK_NAMES.begin(), PACK_NAMES.end(),
                                   [&](const PackName& n) { return n.kind_id == cursor.kind_id; });
    return std::string(name->stem) + (cursor.animated ? ".ani" : ".cur");
}

std::vector<std::uint8_t> install_inf(const ExportTheme& theme) {
    const std::string scheme_name = decode_inf_text({reinterpret_cast<const std::uint8_t*>(theme.name.data()), theme.name.size()});
    std::string scheme_paths;
    std::string role_values;
    for (const std::uint32_t id : SCHEME_ROLE_ORDER) {
        const bool held = cursor_of(theme, id) != nullptr;
        if (id != SCHEME_ROLE_ORDER.front()) scheme_paths += ',';
        if (held) scheme_paths += installed_path(id);
        // A role the theme leaves empty gets the system's own cursor, as
        // choosing the scheme in the mouse settings gives it.
        role_values += "HKCU,\"Control Panel\\Cursors\"," + std::string(registry_value_of(id)) + ",,\"" +
                       (held ? installed_path(id) : "") + "\"\r\n";
    }
    std::string files, strings;
    for (const ExportCursor& cursor : theme.cursors) {
        files += "\"" + pack_file_name(cursor) + "\"\r\n";
        strings += std::string(registry_value_of(cursor.kind_id)) + " = " + inf_string(pack_file_name(cursor)) + "\r\n";
    }
    std::string text;
    text += "; Quorvel 导出的光标方案。右键单击本文件，选择“安装”。\r\n";
    text += "; 卸载: rundll32.exe setupapi.dll,InstallHinfSection DefaultUninstall 132 install.inf\r\n\r\n";
    text += "[Version]\r\nsignature=\"$CHICAGO$\"\r\n\r\n";
    text += "[DefaultInstall]\r\nCopyFiles = Scheme.Cur\r\nAddReg = Scheme.Reg, Scheme.Roles\r\n\r\n";
    // Only what the install added: the files and the scheme's entry. The
    // roles keep their values until another scheme is chosen, as when a
    // scheme is deleted in the mouse settings.
    text += "[DefaultUninstall]\r\nDelFiles = Scheme.Cur\r\nDelReg = Scheme.Reg\r\n\r\n";
    text += "[DestinationDirs]\r\nScheme.Cur = " + std::string(USER_APPDATA_DIRID) + ",\"%CUR_DIR%\"\r\n\r\n";
    text += "[Scheme.Cur]\r\n" + files + "\r\n";
    text += "[Scheme.Reg]\r\nHKCU,\"Control Panel\\Cursors\\Schemes\",\"%SCHEME_NAME%\",,\"" + scheme_paths + "\"\r\n\r\n";
    // The key's default value names the chosen scheme, and "Scheme Source"
    // 1 says it is one of the user's, so the mouse settings show it chosen.
    text += "[Scheme.Roles]\r\nHKCU,\"Control Panel\\Cursors\",,,\"%SCHEME_NAME%\"\r\n";
    text += "HKCU,\"Control Panel\\Cursors\",\"Scheme Source\",0x00010001,1\r\n" + role_values + "\r\n";
    text += "[Strings]\r\n";
    text += "CUR_DIR = " + inf_string(std::string(CURSORS_FOLDER) + "\\" + export_folder_name(theme.name)) + "\r\n";
    text += "SCHEME_NAME = " + inf_string(scheme_name) + "\r\n" + strings;
    // UTF-16 with a byte-order mark is the one encoding setupapi reads as
    // Unicode on every system; any other .inf is read in the system's ANSI
    // code page, and a Chinese name would come out garbled wherever that is
    // not GBK.
    return utf16le_with_bom(text);
}

Outcome<std::vector<std::uint8_t>> windows_pack_archive(const ExportTheme& theme) {
    const std::string folder = export_folder_name(theme.name);
    ArchiveWriter zip(ArchiveKind::zip);
    if (auto added = zip.add_folder(folder); !added) return added.failure();
    if (auto added = zip.add_file(folder + "/install.inf", install_inf(theme)); !added) return added.failure();
    for (const ExportCursor& cursor : theme.cursors) {
        if (auto added = zip.add_file(folder + "/" + pack_file_name(cursor), cursor.bytes); !added) return added.failure();
    }
    return zip.finish();
}

}  // namespace quorvel::packs
