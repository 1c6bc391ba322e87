#include "engine/folder_icon.h"

#include "engine/desktop_ini.h"
#include "engine/diagnostics.h"
#include "engine/input_file.h"
#include "platform/files.h"
#include "platform/legacy_text.h"
#include "platform/utf8.h"
#include "platform/platform.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace quorvel {

namespace {

using platform::Error;

// cmd.exe's exit status for a program it cannot find.
constexpr int CMD_COMMAND_NOT_FOUND = 9009;

Error failure(std::string_view step, Error error) {
    error.message = std::string(step) + ": " + error.message;
    return error;
}

// The desktop.ini the folder has, to be replaced.
struct OldDesktopIni {
    std::vector<std::uint8_t> bytes;  // empty when there is none, or it is a link
    std::optional<std::uint32_t> attributes;
    bool shared = false;  // other names share the file
    bool link = false;
};

// A link's target is someone else's file, perhaps one this user could not
// read otherwise: it is never read, and only the link goes. Past
// that, what cannot be read whole (a folder, a device, a file past the
// bound) is kept, and the change refused, rather than lose its entries.
platform::Result<OldDesktopIni> read_old_desktop_ini(const fs::path& desktop_ini) {
    auto& os = platform::os();
    std::error_code error;
    if (fs::symlink_status(desktop_ini, error).type() == fs::file_type::not_found) return OldDesktopIni{};
    if (error) return failure("读取旧的 desktop.ini 失败", platform::error_from(error));
    auto name = os.link_info(desktop_ini);
    if (!name) return failure("读取旧的 desktop.ini 失败", name.error());
    if (name->symbolic) {
        diagnostic("desktop.ini 是链接: 不读取它指向的文件，换成新的 desktop.ini");
        OldDesktopIni link;
        link.link = true;
        return link;
    }
    InputFile file = read_input_file(desktop_ini, MAX_DESKTOP_INI_BYTES);
    if (!file.ok()) return failure("无法保留旧的 desktop.ini", Error{0, file.failure().text});
    const auto attributes = os.file_attributes(desktop_ini);
    if (!attributes) diagnostic("读取 desktop.ini 属性失败: " + attributes.error().message);
    return OldDesktopIni{std::move(*file), attributes ? std::optional(*attributes) : std::nullopt,
                         name->hard_links > 1};
}

// The new text takes the old one's place in one rename. The system refuses to
// replace a read-only file, and Windows a hidden or system one, so those bits
// go first and come back when the replacement fails. A file that other names
// share keeps its bits, which belong to all of them: a read-only one loses
// only this name (which needs no write access to the file, where the system
// allows it) before the new text is written under it; its text is in memory.
// So does a link, lest its target's refusal to be written keep the link.
std::optional<Error> replace_desktop_ini(const fs::path& desktop_ini, const OldDesktopIni& old,
                                         std::span<const std::uint8_t> bytes) {
    auto& os = platform::os();
    constexpr std::uint32_t guarding = platform::ATTRIBUTE_READONLY | platform::ATTRIBUTE_HIDDEN | platform::ATTRIBUTE_SYSTEM;
    const std::uint32_t before = old.attributes.value_or(0);
    const bool clear = (before & guarding) && !old.shared;
    if (old.link || ((before & platform::ATTRIBUTE_READONLY) && old.shared)) {
        std::error_code error;
        fs::remove(desktop_ini, error);
        if (error) return failure("删除旧的 desktop.ini 失败", platform::error_from(error));
        diagnostic("删除旧的 desktop.ini 文件");
    } else if (clear) {
        const std::uint32_t rest = before & ~guarding;
        if (auto refused = os.set_file_attributes(desktop_ini, rest ? rest : platform::ATTRIBUTE_NORMAL))
            return failure("清除 desktop.ini 属性失败", *refused);
        if (before & platform::ATTRIBUTE_READONLY) diagnostic("移除 desktop.ini 只读属性");
    }
    auto failed = platform::write_file_atomically_leaving_folder_alone(desktop_ini, bytes);
    if (!failed) return std::nullopt;
    if (clear) os.set_file_attributes(desktop_ini, before);
    return failure("创建 desktop.ini 失败", *failed);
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
    auto old = read_old_desktop_ini(desktop_ini);
    if (!old) return old.error();

    // The shell reads the icon's path with its own separators only; file
    // dialogs hand it over with forward slashes.
    const std::string icon = platform::utf8_of(platform::path_from_utf8(icon_path).make_preferred());
    const unsigned code_page = platform::ansi_code_page();
    auto edited = desktop_ini_with_icon(old->bytes, icon, code_page);
    if (!edited) return failure("无法保留旧的 desktop.ini", edited.error());
    if (auto refused = replace_desktop_ini(desktop_ini, *old, edited->bytes)) return refused;
    if (old->bytes.empty()) {
        diagnostic("desktop.ini 文件创建成功");
    } else {
        const std::string encoding = encoding_name(edited->encoding, code_page);
        diagnostic("desktop.ini 文件更新成功: 保留其余 " + std::to_string(edited->kept_lines) + " 行，编码 " +
                   (edited->converted ? encoding_name(IniEncoding::ansi, code_page) + " 转为 " + encoding : encoding));
    }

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
