#include "engine/packs/pack_import.h"

#include "engine/cursor_kinds.h"
#include "engine/packs/inf_text.h"
#include "engine/packs/staged_theme_folder.h"
#include "platform/files.h"
#include "platform/utf8.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace quorvel::packs {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MAX_FOLDER_NAME_CHARACTERS = 64;
constexpr std::string_view FALLBACK_FOLDER_NAME = "导入的光标主题";

// Linux takes 255 bytes in a name, Windows 255 UTF-16 units; no character
// takes more units than UTF-8 bytes, so a name within 255 bytes fits both,
// its longest " (n)" included. Emoji and the rarer CJK characters take four
// bytes each: 64 of them would not fit.
constexpr std::size_t MAX_NAME_BYTES = 255;
constexpr std::string_view LONGEST_SUFFIX = " (1000)";
static_assert(MAX_THEME_NAME_NUMBER == 1000, "LONGEST_SUFFIX holds its digits");
constexpr std::size_t MAX_FOLDER_NAME_BYTES = MAX_NAME_BYTES - LONGEST_SUFFIX.size();

constexpr std::array<std::string_view, 6> DEVICE_NAMES{"con", "prn", "aux", "nul", "conin$", "conout$"};

bool is_device_name(std::string_view name) {
    std::string device = ascii_lower(name.substr(0, name.find('.')));
    while (!device.empty() && device.back() == ' ') device.pop_back();
    if (std::find(DEVICE_NAMES.begin(), DEVICE_NAMES.end(), device) != DEVICE_NAMES.end()) return true;
    if (!device.starts_with("com") && !device.starts_with("lpt")) return false;
    const std::string_view number = std::string_view(device).substr(3);
    // Windows also takes the superscript digits one to three for ports.
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "¹" || number == "²" ||
           number == "³";
}

void strip_trailing_dots_and_blanks(std::string& name) {
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
}

// Cuts UTF-8 text to `bytes` at most, between two characters.
void cut_to_bytes(std::string& text, std::size_t bytes) {
    if (text.size() <= bytes) return;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
}

std::optional<std::string_view> extension_by_content(std::span<const std::uint8_t> bytes) {
    const auto text = [&](std::size_t offset) { return std::string_view(reinterpret_cast<const char*>(bytes.data()) + offset, 4); };
    if (bytes.size() >= 12 && text(0) == "RIFF" && text(8) == "ACON") return ".ani";
    // ICONDIR: idReserved 0, idType 2 for a cursor.
    if (bytes.size() >= 6 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 2 && bytes[3] == 0) return ".cur";
    return std::nullopt;
}

std::string_view theme_key_of(std::uint32_t id) {
    for (const CursorKind& kind : CURSOR_KINDS) {
        if (kind.id == id) return kind.theme_key;
    }
    return {};
}

platform::Error failure(std::string message, const platform::Error& cause) {
    return {cause.code, std::move(message) + "：" + cause.message, cause.access_denied};
}

platform::Error failure(std::string message, const std::error_code& cause) {
    return failure(std::move(message), platform::error_from(cause));
}

struct ThemeFile {
    std::string name;
    const std::vector<std::uint8_t>* bytes;
};

platform::Result<std::vector<ThemeFile>> theme_files(const PackSource& source, const PackPlan& plan) {
    std::vector<ThemeFile> files;
    for (const RoleFile& role : plan.roles) {
        const auto found = std::find_if(source.files.begin(), source.files.end(),
                                        [&](const PackFile& file) { return file.path == role.file; });
        if (found == source.files.end()) return platform::Error{0, "光标包中没有文件 " + role.file, false};
        const auto extension = extension_by_content(found->bytes);
        const std::string_view key = theme_key_of(role.kind_id);
        if (!extension || key.empty()) return platform::Error{0, "光标包中的文件 " + role.file + " 不是光标文件", false};
        files.push_back({std::string(key) + std::string(*extension), &found->bytes});
    }
    if (files.empty()) return platform::Error{0, "光标包中没有可用的光标文件", false};
    return files;
}

// Writes the theme into a new part folder of the root and renames it into
// place; the part folder is gone afterwards, however it ends.
platform::Result<fs::path> build_and_place(const std::vector<ThemeFile>& files, const std::string& folder_name,
                                           const fs::path& root) {
    auto staged = StagedThemeFolder::begin(root);
    if (!staged) return staged.error();
    for (const ThemeFile& file : files) {
        const fs::path target = staged->folder() / platform::path_from_utf8(file.name);
        if (auto failed = platform::write_file_atomically_leaving_folder_alone(target, *file.bytes)) {
            return failure("无法写入 " + platform::utf8_of(target), *failed);
        }
    }
    return staged->place_on_free_name(folder_name);
}

}  // namespace

std::string safe_folder_name(std::string_view scheme_name) {
    // Not UTF-8: read as an .inf's text would be.
    const std::string text = decode_inf_text({reinterpret_cast<const std::uint8_t*>(scheme_name.data()), scheme_name.size()});
    std::string name;
    std::size_t characters = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80 && ++characters > MAX_FOLDER_NAME_CHARACTERS) break;
        if (name.empty() && (c == ' ' || c == '\t')) continue;
        const bool refused = byte < 0x20 || byte == 0x7F || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos;
        name += refused ? '_' : c;
    }
    strip_trailing_dots_and_blanks(name);
    if (name.empty()) return std::string(FALLBACK_FOLDER_NAME);
    if (is_device_name(name) || ascii_lower(name).starts_with("quorvel-")) name.insert(0, "_");
    cut_to_bytes(name, MAX_FOLDER_NAME_BYTES);
    strip_trailing_dots_and_blanks(name);
    return name;
}

platform::Result<fs::path> import_pack(const PackSource& source, const PackPlan& plan, const fs::path& user_theme_root) {
    const auto files = theme_files(source, plan);
    if (!files) return files.error();
    std::error_code error;
    fs::create_directories(user_theme_root, error);
    if (!error && !fs::is_directory(user_theme_root, error) && !error) error = std::make_error_code(std::errc::not_a_directory);
    if (error) return failure("无法创建光标主题文件夹 " + platform::utf8_of(user_theme_root), error);
    return build_and_place(*files, safe_folder_name(plan.scheme_name), user_theme_root);
}

}  // namespace quorvel::packs
