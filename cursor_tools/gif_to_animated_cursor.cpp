// "🎞️ 动图转动态光标文件": every frame of a GIF becomes a frame of an animated
// cursor, shown for 100 ms with its hot spot in the middle, at 32 x 32 or at
// every cursor size.

#include "cursor_tools/cursor_tools.h"

#include "app/application_paths.h"
#include "app/dialogs.h"
#include "app/step_progress.h"
#include "cursor_tools/animation_options_dialog.h"
#include "cursor_tools/cursor_frames.h"
#include "cursor_tools/output_folder.h"
#include "app/status_activity.h"
#include "app/tool_host.h"
#include "engine/animated_cursor.h"
#include "engine/diagnostics.h"

#include <QDir>

#include <exception>
#include <optional>

namespace fs = std::filesystem;
using quorvel::dialogs;
using quorvel::diagnostic;

namespace {

constexpr std::uint32_t frame_delay = 100;  // milliseconds, whatever the GIF says
constexpr std::int64_t frame_centre = 16;

// Shows the failure's text on the console, then in a critical box.
void report_failure(QWidget* parent, const std::string& console_prefix, const QString& box_prefix,
                    const std::string& error) {
    diagnostic(console_prefix + error);
    dialogs().critical(parent, QStringLiteral("错误"), box_prefix + QString::fromStdString(error));
}

struct Conversion {
    enum Outcome { written, unreadable, too_few_frames, write_failed, cancelled } outcome;
    std::string error = {};  // why the GIF could not be read or the cursor written
    std::size_t frames = 0;
};

// The work under its progress dialog, which is gone when this returns (or
// throws): a box opened while it was still up would sit beneath it, with the
// keyboard going to its cancel button.
Conversion convert(QWidget* parent, const fs::path& gif, const fs::path& save, quorvel::CursorSizes sizes) {
    quorvel::StepProgress progress(parent, QStringLiteral("正在转换帧"));
    const auto advance = [&progress](std::size_t done, std::size_t total) { return progress.advance(done, total); };
    auto [frames, error, cancelled] = quorvel::cursor_tools::take_cursor_frames(gif, advance, sizes);
    if (cancelled) return {Conversion::cancelled};
    if (!error.empty()) return {Conversion::unreadable, error};
    if (frames.size() < 2) return {Conversion::too_few_frames};
    diagnostic("提取到 " + std::to_string(frames.size()) + " 帧");

    progress.next_stage(QStringLiteral("正在写入光标帧"));
    const quorvel::AnimationWriteResult write =
        quorvel::write_animated_cursor(frames, save, frame_centre, frame_centre, frame_delay, advance, sizes);
    switch (write.status) {
    case quorvel::AnimationWrite::written:
        return {Conversion::written, {}, frames.size()};
    case quorvel::AnimationWrite::cancelled:
        return {Conversion::cancelled};
    case quorvel::AnimationWrite::failed:
        break;
    }
    return {Conversion::write_failed, write.reason};
}

// The sizes the user chose, or nothing when the user cancelled. The dialog
// is gone before the work starts.
std::optional<quorvel::CursorSizes> chosen_sizes(QWidget* parent, const fs::path& gif, const fs::path& save) {
    quorvel::cursor_tools::AnimationOptionsDialog options(quorvel::qstring_of(gif.filename()),
                                                          quorvel::qstring_of(save.filename()), parent);
    if (options.exec() != QDialog::Accepted) return std::nullopt;
    return options.sizes();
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
        const auto sizes = chosen_sizes(&window, gif, save);
        if (!sizes) {
            diagnostic("用户取消了转换");
            return;
        }

        quorvel::StatusActivity activity(window, QStringLiteral("正在将GIF转换为动态光标..."));
        try {
            const Conversion done = convert(&window, gif, save, *sizes);
            switch (done.outcome) {
            case Conversion::cancelled:
                diagnostic("用户取消了转换");
                break;
            case Conversion::unreadable:
                report_failure(&window, "处理GIF文件失败: ", QStringLiteral("处理GIF文件失败:\n"), done.error);
                break;
            case Conversion::too_few_frames:
                dialogs().warning(&window, QStringLiteral("警告"), QStringLiteral("GIF文件至少需要2帧才能创建动画光标"));
                break;
            case Conversion::write_failed:
                dialogs().warning(&window, QStringLiteral("警告"),
                                  QStringLiteral("GIF转换为动态光标失败\n") + QString::fromStdString(done.error));
                break;
            case Conversion::written:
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
