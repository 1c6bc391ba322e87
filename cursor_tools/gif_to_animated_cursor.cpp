// "🎞️ 动图转动态光标文件": every frame of a GIF becomes a frame of an animated
// cursor, shown for 100 ms (or as long as the GIF says, when asked) with its
// hot spot in the middle, at 32 x 32 or at every cursor size.

#include "cursor_tools/cursor_tools.h"

#include "app/application_paths.h"
#include "app/dialogs.h"
#include "app/status_activity.h"
#include "app/tool_host.h"
#include "cursor_tools/animation_options_dialog.h"
#include "cursor_tools/gif_conversion.h"
#include "cursor_tools/output_folder.h"
#include "engine/diagnostics.h"

#include <QDir>

#include <exception>
#include <optional>

namespace fs = std::filesystem;
using quorvel::dialogs;
using quorvel::diagnostic;

namespace {

// Shows the failure's text on the console, then in a critical box.
void report_failure(QWidget* parent, const std::string& console_prefix, const QString& box_prefix,
                    const std::string& error) {
    diagnostic(console_prefix + error);
    dialogs().critical(parent, QStringLiteral("错误"), box_prefix + QString::fromStdString(error));
}

struct Options {
    quorvel::CursorSizes sizes;
    bool own_delays;
};

// What the user chose, or nothing when the user cancelled. The dialog is
// gone before the work starts.
std::optional<Options> chosen_options(QWidget* parent, const fs::path& gif, const fs::path& save) {
    quorvel::cursor_tools::AnimationOptionsDialog options(quorvel::qstring_of(gif.filename()),
                                                          quorvel::qstring_of(save.filename()), parent);
    if (options.exec() != QDialog::Accepted) return std::nullopt;
    return Options{options.sizes(), options.own_delays()};
}

}  // namespace

namespace quorvel::cursor_tools {

void convert_gif_to_animated_cursor(ToolHost& window) {
    try {
        const QString gif_path = dialogs().open_file_name(&window, QStringLiteral("选择GIF动图文件"), QString(),
                                                          QStringLiteral("GIF文件 (*.gif)"));
        if (gif_path.isEmpty()) {
            diagnostic("用户取消了选择GIF文件");
            return;
        }
        const fs::path output_folder = quorvel::cursor_tools::prepare_output_folder(window);
        fs::path preset_name = quorvel::path_of(gif_path).stem();
        preset_name += ".ani";
        const QString save_path =
            dialogs().save_file_name(&window, QStringLiteral("保存动态光标文件"),
                                     quorvel::qstring_of(output_folder / preset_name), QStringLiteral("动画光标文件 (*.ani)"));
        if (save_path.isEmpty()) {
            diagnostic("用户取消了保存");
            return;
        }

        const fs::path gif = quorvel::path_of(gif_path);
        const fs::path save = quorvel::path_of(save_path);
        const auto options = chosen_options(&window, gif, save);
        if (!options) {
            diagnostic("用户取消了转换");
            return;
        }

        quorvel::StatusActivity activity(window, QStringLiteral("正在将GIF转换为动态光标..."));
        try {
            using quorvel::cursor_tools::GifConversion;
            const GifConversion done =
                quorvel::cursor_tools::convert_gif(&window, gif, save, options->sizes, options->own_delays);
            switch (done.outcome) {
            case GifConversion::cancelled:
                diagnostic("用户取消了转换");
                break;
            case GifConversion::unreadable:
                report_failure(&window, "处理GIF文件失败: ", QStringLiteral("处理GIF文件失败:\n"), done.error);
                break;
            case GifConversion::too_few_frames:
                dialogs().warning(&window, QStringLiteral("警告"), QStringLiteral("GIF文件至少需要2帧才能创建动画光标"));
                break;
            case GifConversion::write_failed:
                dialogs().warning(&window, QStringLiteral("警告"),
                                  QStringLiteral("GIF转换为动态光标失败\n") + QString::fromStdString(done.error));
                break;
            case GifConversion::written:
                dialogs().information(&window, QStringLiteral("成功"),
                                      QStringLiteral("GIF转换为动态光标成功！\n输入文件: %1\n输出文件: %2\n帧数: %3\n保存位置: %4")
                                          .arg(quorvel::qstring_of(gif.filename()), quorvel::qstring_of(save.filename()),
                                               QString::number(done.frames),
                                               QDir::toNativeSeparators(quorvel::qstring_of(save.parent_path()))));
                break;
            }
        } catch (const std::exception& error) {
            report_failure(&window, "处理GIF文件失败: ", QStringLiteral("处理GIF文件失败:\n"), quorvel::exception_text(error));
        }
    } catch (const std::exception& error) {
        report_failure(&window, "转换过程出错: ", QStringLiteral("转换过程中发生错误:\n"), quorvel::exception_text(error));
    }
}

}  // namespace quorvel::cursor_tools
