#include "engine/console/commands.h"

#include "engine/packs/pack_import.h"
#include "engine/packs/pack_plan.h"
#include "engine/packs/pack_source.h"
#include "engine/packs/theme_export.h"
#include "platform/platform.h"
#include "platform/utf8.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace quorvel {

namespace {

constexpr std::string_view USAGE =
    "用法:\n"
    "  quorvel-engine                                        显示菜单\n"
    "  quorvel-engine export windows THEME_DIR OUT.zip       导出为 Windows 光标包 (右键 install.inf 安装)\n"
    "  quorvel-engine export xcursor THEME_DIR OUT.tar.gz    导出为 Xcursor 光标主题 (解压到 ~/.icons)\n"
    "  quorvel-engine import PACK_OR_THEME [THEMES_DIR]      导入光标包为主题 (默认导入到 ~/Documents/Quorvel/CursorThemes)\n"
    "  quorvel-engine --help                                 显示本说明\n";

// A reason on one line, whatever its parts held.
int failed(std::ostream& errors, std::string reason) {
    std::replace_if(reason.begin(), reason.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    errors << "quorvel-engine: " << reason << '\n' << std::flush;
    return COMMAND_FAILED;
}

int usage(std::ostream& errors, std::string_view problem) {
    errors << "quorvel-engine: " << problem << '\n' << USAGE << std::flush;
    return COMMAND_USAGE;
}

int export_command(packs::ExportFormat format, const fs::path& theme_folder, const fs::path& target,
                   DiagnosticSink& out, std::ostream& errors) {
    const auto theme = packs::read_theme_folder(theme_folder);
    if (!theme) return failed(errors, "导出失败: " + theme.failure().text);
    const auto written = packs::export_theme(*theme, format, target, out);
    if (!written) return failed(errors, "导出失败: " + written.failure().text);
    return COMMAND_DONE;
}

int import_command(const fs::path& source, const fs::path& themes_folder, DiagnosticSink& out, std::ostream& errors) {
    const auto read = packs::read_pack_source(source);
    if (!read) return failed(errors, "无法读取光标包 " + path_text(source) + ": " + read.error().message);
    const packs::PackPlan plan = packs::plan_pack(*read);
    for (const packs::UnusedFile& unused : plan.unused) out.line("未使用: " + unused.path + ": " + unused.reason);
    if (plan.roles.empty()) return failed(errors, "光标包 " + path_text(source) + " 中没有可用的光标文件");
    const auto folder = packs::import_pack(*read, plan, themes_folder);
    if (!folder) return failed(errors, "导入光标包失败: " + folder.error().message);
    out.line("已导入光标包: " + path_text(*folder));
    return COMMAND_DONE;
}

}  // namespace

int run_command(const std::vector<fs::path>& arguments, DiagnosticSink& out, std::ostream& errors) {
    std::vector<std::string> words;
    for (const fs::path& argument : arguments) words.push_back(platform::utf8_of(argument));
    if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
        for (std::size_t end = 0, start = 0; (end = USAGE.find('\n', start)) != std::string_view::npos; start = end + 1) {
            out.line(USAGE.substr(start, end - start));
        }
        return COMMAND_DONE;
    }
    if (!words.empty() && words[0] == "export") {
        if (words.size() != 4) return usage(errors, "export 需要格式、主题文件夹和输出文件三个参数");
        const auto format = words[1] == "windows"   ? std::optional(packs::ExportFormat::windows_pack)
                            : words[1] == "xcursor" ? std::optional(packs::ExportFormat::xcursor_theme)
                                                    : std::nullopt;
        if (!format) return usage(errors, "未知的导出格式: " + words[1] + " (应为 windows 或 xcursor)");
        return export_command(*format, arguments[2], arguments[3], out, errors);
    }
    if (!words.empty() && words[0] == "import") {
        if (words.size() != 2 && words.size() != 3) return usage(errors, "import 需要光标包路径，可再给主题文件夹");
        const fs::path themes = words.size() == 3 ? arguments[2]
                                                  : platform::os().home_dir() / "Documents" / "Quorvel" / "CursorThemes";
        return import_command(arguments[1], themes, out, errors);
    }
    return usage(errors, words.empty() ? "缺少命令" : "未知的命令: " + words[0]);
}

}  // namespace quorvel
