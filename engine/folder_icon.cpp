#include "engine/folder_icon.h"

#include "engine/diagnostics.h"
#include "platform/files.h"
#include "platform/utf8.h"
#include "platform/platform.h"

#include <string>

namespace fs = std::filesystem;

namespace quorvel {

namespace {

using platform::Error;

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;
// cmd.exe's exit status for a program it cannot find.
constexpr int CMD_COMMAND_NOT_FOUND = 9009;

// The next code point of `text` from `at`, advancing `at`; a malformed
// sequence gives one replacement character per byte rather than stopping.
char32_t next_code_point(std::string_view text, std::size_t& at) {
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};  // by continuation bytes
    const auto lead = static_cast<unsigned char>(text[at++]);
    const int length = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (length < 0) return REPLACEMENT_CHARACTER;
    char32_t code = length == 0 ? lead : lead & (0x3F >> length);
    const std::size_t start = at;
    for (int i = 0; i < length; ++i, ++at) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            at = start;
            return REPLACEMENT_CHARACTER;
        }
        code = (code << 6) | (static_cast<unsigned char>(text[at]) & 0x3F);
    }
    const bool valid = code >= smallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    return valid ? code : REPLACEMENT_CHARACTER;
}

void put_utf16le_unit(std::vector<std::uint8_t>& out, char32_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

void put_utf16le(std::vector<std::uint8_t>& out, std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const char32_t code = next_code_point(text, at);
        if (code < 0x10000) {
            put_utf16le_unit(out, code);
        } else {
            put_utf16le_unit(out, 0xD800 + ((code - 0x10000) >> 10));
            put_utf16le_unit(out, 0xDC00 + ((code - 0x10000) & 0x3FF));
        }
    }
}

Error failure(std::string_view step, Error error) {
    error.message = std::string(step) + ": " + error.message;
    return error;
}

// A desktop.ini left from before goes first, read-only or not; when it cannot
// go, the new one is still tried and meets the same refusal. A refused run
// leaves the old file as it found it, its read-only bit included.
void remove_old_desktop_ini(const fs::path& desktop_ini) {
    auto& os = platform::os();
    std::error_code error;
    if (!fs::exists(desktop_ini, error)) return;

    const auto attributes = os.file_attributes(desktop_ini);
    auto name = os.link_info(desktop_ini);
    if (!attributes || !name) {
        diagnostic("删除旧文件失败: " + (attributes ? name.error() : attributes.error()).message);
        return;
    }
    // The read-only bit belongs to the file, not to this name of it: with
    // other names the file is shared, and only this name may go. Removing a
    // name needs no write access to the file where the system allows it.
    const bool clear_read_only = (*attributes & platform::ATTRIBUTE_READONLY) && name->hard_links == 1;
    if (clear_read_only) {
        if (const auto refused = os.set_file_attributes(desktop_ini, *attributes & ~platform::ATTRIBUTE_READONLY)) {
            diagnostic("删除旧文件失败: " + refused->message);
            return;
        }
        diagnostic("移除 desktop.ini 只读属性");
    }
    fs::remove(desktop_ini, error);
    if (error) {
        if (clear_read_only) os.set_file_attributes(desktop_ini, *attributes);
        diagnostic("删除旧文件失败: " + platform::error_from(error).message);
        return;
    }
    diagnostic("删除旧的 desktop.ini 文件");
}

// The folder as named, without trailing separators: "link/" would be looked
// up through the link it names.
fs::path named_folder(fs::path folder) {
    while (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
    return folder;
}

// What the interpreter's exit status says about ie4uinit.exe; nothing when it
// ran through.
std::optional<std::string> refresh_failure(int status) {
    if (status == 0) return std::nullopt;
    if (status == CMD_COMMAND_NOT_FOUND) return "命令解释器找不到该程序 (退出码 9009)";
    return "退出码 " + std::to_string(status);
}

void refresh_shell_icons() {
    const auto finished = platform::os().run_command("ie4uinit.exe", {"-show"}, ICON_REFRESH_LIMIT);
    if (!finished) {
        diagnostic("ie4uinit.exe 执行失败: " + finished.error().message);
    } else if (const auto failed = refresh_failure(*finished)) {
        diagnostic("ie4uinit.exe 执行失败: " + *failed);
    } else {
        diagnostic("ie4uinit.exe 执行成功");
    }
}

// Deletes IconCache.db in the folder LOCALAPPDATA names, and nowhere else: an
// unset, empty or relative value would point into whatever the current
// folder happens to be.
void remove_icon_cache() {
    const auto local_app_data = platform::os().environment_variable("LOCALAPPDATA");
    if (!local_app_data || local_app_data->empty()) {
        diagnostic("处理图标缓存失败: 环境变量 LOCALAPPDATA 未设置");
        return;
    }
    const fs::path folder = platform::path_from_utf8(*local_app_data);
    if (!folder.is_absolute()) {
        diagnostic("处理图标缓存失败: LOCALAPPDATA 不是绝对路径: " + *local_app_data);
        return;
    }
    const fs::path icon_cache_db = folder / "IconCache.db";
    std::error_code error;
    const bool present = fs::exists(icon_cache_db, error);
    if (error) {
        diagnostic("处理图标缓存失败: " + platform::error_from(error).message);
        return;
    }
    if (!present) return;
    fs::remove(icon_cache_db, error);
    if (error) {
        diagnostic("删除图标缓存失败: " + platform::error_from(error).message);
        return;
    }
    diagnostic("删除图标缓存: " + path_text(icon_cache_db));
}

}  // namespace

std::vector<std::uint8_t> desktop_ini_bytes(std::string_view icon_path) {
    std::vector<std::uint8_t> bytes{0xFF, 0xFE};
    const std::string icon(icon_path);
    for (const std::string& line : {std::string("[.ShellClassInfo]"), "IconResource=" + icon + ",0", "Logo=" + icon}) {
        put_utf16le(bytes, line);
        put_utf16le(bytes, "\r\n");
    }
    return bytes;
}

std::optional<Error> set_folder_icon(const fs::path& chosen_folder, std::string_view icon_path) {
    auto& os = platform::os();
    const fs::path folder = named_folder(chosen_folder);
    // A link to a folder is refused rather than followed: the shell reads the
    // link's own attributes, so the icon would land in the folder it leads
    // to (someone else's, perhaps) and still not show on the link.
    auto name = os.link_info(folder);
    if (!name) return failure("读取文件夹失败", name.error());
    if (name->symbolic)
        return failure("文件夹是链接", Error{0, "请直接选择它指向的文件夹"});
    const fs::path desktop_ini = folder / "desktop.ini";
    remove_old_desktop_ini(desktop_ini);

    // The shell reads the icon's path with its own separators only; file
    // dialogs hand it over with forward slashes.
    const std::string icon = platform::utf8_of(platform::path_from_utf8(icon_path).make_preferred());
    if (auto refused = platform::write_file_atomically_leaving_folder_alone(desktop_ini, desktop_ini_bytes(icon)))
        return failure("创建 desktop.ini 失败", *refused);
    diagnostic("desktop.ini 文件创建成功");

    constexpr std::uint32_t desktop_ini_attributes =
        platform::ATTRIBUTE_HIDDEN | platform::ATTRIBUTE_SYSTEM | platform::ATTRIBUTE_READONLY;
    if (auto refused = os.set_file_attributes(desktop_ini, desktop_ini_attributes))
        return failure("设置 desktop.ini 属性失败", *refused);
    diagnostic("设置 desktop.ini 属性: " + std::to_string(desktop_ini_attributes));

    // A failed read must not be mistaken for a value and written back.
    const auto folder_attributes = os.file_attributes(folder);
    if (!folder_attributes) return failure("读取文件夹属性失败", folder_attributes.error());
    const std::uint32_t new_folder_attr =
        *folder_attributes | platform::ATTRIBUTE_SYSTEM | platform::ATTRIBUTE_READONLY;
    if (auto refused = os.set_file_attributes(folder, new_folder_attr))
        return failure("设置文件夹属性失败", *refused);
    diagnostic("设置文件夹属性: " + std::to_string(new_folder_attr));

    if (os.has_shell_icon_cache()) {
        refresh_shell_icons();
        remove_icon_cache();
    } else {
        diagnostic("此桌面没有 Windows 外壳的图标缓存，无需刷新 (未运行 ie4uinit.exe)");
    }
    diagnostic("文件夹图标更改成功");
    return std::nullopt;
}

}  // namespace quorvel
