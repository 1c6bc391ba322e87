// Applying the chosen theme: each kind's file is written into the user's
// cursor scheme, and one report says how it went.

#include "app/application_paths.h"
#include "app/dialogs.h"
#include "app/elevation.h"
#include "app/main_window.h"
#include "app/pointer_size_choice.h"
#include "app/step_progress.h"
#include "engine/cursor_kinds.h"
#include "engine/cursor_scheme.h"
#include "engine/diagnostics.h"
#include "engine/image_io.h"
#include "engine/input_file.h"
#include "engine/named_scheme.h"
#include "engine/pointer_size.h"
#include "platform/utf8.h"
#include "themes/png_theme_cursor.h"
#include "themes/theme_browser.h"
#include "themes/theme_names.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>

#include <exception>
#include <optional>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace quorvel {

namespace {

// One entry of a theme, ready to be written into the cursor scheme: its
// cursor file (a PNG already turned into one), or why it cannot be.
struct PreparedKind {
    QString cursor_name;
    std::uint32_t id = 0;
    fs::path cursor_path;
    std::optional<QString> failure;
    // Why the file could not be read: its name goes into the scheme all the
    // same, as the system checks no more than that, but the report says so.
    std::optional<QString> unreadable;
    bool temporary = false;  // a cursor written for a PNG entry
};

std::optional<QString> why_unreadable(const fs::path& file) {
    const InputFile input = read_input_file(file);
    if (!input.ok()) return QString::fromStdString(input.error);
    if (input.bytes.empty()) return QStringLiteral("the file is empty");
    return std::nullopt;
}

// Nothing for a key no kind has. Turning a large PNG into a cursor is the
// slow part of applying a theme, so it happens here, before anything is
// written.
std::optional<PreparedKind> prepare_kind(const std::string& theme_key, const fs::path& file) {
    const auto& kinds = cursor_type_map();
    const auto kind = kinds.find(theme_key);
    if (kind == kinds.end()) return std::nullopt;
    PreparedKind prepared;
    prepared.cursor_name = QString::fromUtf8(kind->second.label.data(), kind->second.label.size());
    prepared.id = kind->second.id;
    prepared.cursor_path = file;

    if (!platform::utf8_of(file).ends_with(".png")) {
        prepared.unreadable = why_unreadable(file);
    } else {
        const ImageResult opened = decode_image(file);
        if (!opened.ok()) {
            prepared.failure = QStringLiteral("处理 PNG 文件失败: ") + QString::fromStdString(opened.error);
            return prepared;
        }
        // When no cursor file can be written, the scheme is offered the PNG
        // itself and refuses it with its own reason.
        if (auto converted = save_temporary_cursor(theme_key, opened.image.pixels)) {
            prepared.cursor_path = *converted;
            prepared.temporary = true;
        }
    }
    return prepared;
}

// Runs one engine step under a capture: nothing when it succeeded,
// otherwise the line for the report, headed by `subject`.
template <typename Step>
std::optional<QString> captured_step(const QString& subject, Step step) {
    bool done = false;
    std::string captured;
    {
        DiagnosticCapture capture;
        done = step();
        captured = capture.text();
    }
    if (done) return std::nullopt;
    return subject + QStringLiteral(": ") +
           (captured.empty() ? QStringLiteral("设置失败") : QString::fromStdString(captured));
}

// Writes one prepared entry into the cursor scheme: nothing when it was
// written, otherwise the line for the report.
std::optional<QString> write_kind(const PreparedKind& kind) {
    if (kind.failure) return kind.cursor_name + QStringLiteral(": ") + *kind.failure;
    return captured_step(kind.cursor_name, [&] { return set_permanent_cursor(kind.cursor_path, kind.id); });
}

// Every kind of the theme prepared in the theme's order, with a progress
// dialog for long work; nothing when the user cancelled, and then the
// cursors written so far are gone again.
std::optional<std::vector<PreparedKind>> prepare_theme(QWidget* parent, const Theme& theme) {
    std::vector<PreparedKind> prepared;
    StepProgress progress(parent, QStringLiteral("正在准备光标"));
    std::size_t done = 0;
    for (const auto& [theme_key, file] : theme.cursor_files) {
        if (auto kind = prepare_kind(theme_key, file)) prepared.push_back(std::move(*kind));
        if (!progress.advance(++done, theme.cursor_files.size())) {
            for (const PreparedKind& kind : prepared) {
                std::error_code ignored;
                if (kind.temporary) fs::remove(kind.cursor_path, ignored);
            }
            return std::nullopt;
        }
    }
    return prepared;
}

}  // namespace

void ThemeBrowser::apply_theme() {
    const QList<QListWidgetItem*> selected = theme_list_->selectedItems();
    if (selected.isEmpty()) {
        dialogs().warning(this, QStringLiteral("警告"), QStringLiteral("请选择一个光标主题！"));
        return;
    }
    try {
        const Theme theme = selected.first()->data(Qt::UserRole).value<Theme>();
        const QString name = theme_cn_name(theme.name);
        if (!require_admin(this, QStringLiteral("应用光标主题需要管理员权限，是否以管理员身份重新运行？"),
                           QStringLiteral("没有管理员权限，无法应用光标主题"))) {
            // After a relaunch the main window has closed; this run must end
            // with it, and a browser left open would keep it going.
            if (!window_.isVisible()) reject();
            return;
        }
        window_.status_label->setText(QStringLiteral("正在应用光标主题 %1...").arg(on_one_line(name)));
        QApplication::processEvents();

        const auto prepared = prepare_theme(this, theme);
        if (!prepared) {
            diagnostic("用户取消了应用主题");
            window_.status_label->setText(QStringLiteral("就绪"));
            return;
        }
        // The way back needs the user's own scheme, so nothing is written
        // before it is kept.
        if (auto failure = captured_step(QStringLiteral("原来的光标方案"), keep_original_cursor_scheme)) {
            dialogs().warning(this, QStringLiteral("失败"), QStringLiteral("光标主题应用失败。\n\n详细信息:\n") + *failure);
            window_.status_label->setText(QStringLiteral("就绪"));
            return;
        }
        // Only stored: the reloads that write the theme apply it. A size that
        // fails has its own report, and the theme still goes on.
        const bool size_changed = pointer_size_->chosen() != current_pointer_size();
        const bool size_stored = size_changed && apply_pointer_size_choice(this, *pointer_size_, false);
        // Kinds go in the theme's own order; one failing does not stop the
        // others, and those written stay written.
        QStringList error_messages;
        QStringList unreadable;
        std::set<std::uint32_t> written;
        for (const PreparedKind& kind : *prepared) {
            if (auto failure = write_kind(kind)) {
                error_messages << *failure;
            } else {
                written.insert(kind.id);
            }
            if (kind.unreadable) {
                unreadable << kind.cursor_name + QStringLiteral(": ") + qstring_of(kind.cursor_path.filename()) +
                                  QStringLiteral(": ") + *kind.unreadable;
            }
        }
        // Then the theme becomes a named scheme, as the system's own mouse
        // settings save one.
        if (!written.empty()) {
            if (auto failure = captured_step(QStringLiteral("光标方案"),
                                             [&] { return save_named_scheme(theme.name, written); })) {
                error_messages << *failure;
            }
        }
        // With no kind written nothing reloaded, and the size waits for it.
        if (size_stored && written.empty()) {
            if (auto failure = captured_step(QStringLiteral("指针大小"), [] {
                    return reload_system_cursors_reporting("指针大小已设置", "注册表设置成功，但系统通知失败");
                })) {
                error_messages << *failure;
            }
        }
        const QString unreadable_note =
            unreadable.isEmpty() ? QString() : QStringLiteral("\n\n以下文件无法读取:\n") + unreadable.join('\n');

        if (error_messages.isEmpty()) {
            dialogs().information(
                this, QStringLiteral("成功"),
                QStringLiteral("光标主题 %1 应用成功！\n\n注意：更改将在重启计算机后完全生效。").arg(name) +
                    unreadable_note);
            window_.status_label->setText(QStringLiteral("就绪"));
            accept();
        } else {
            dialogs().warning(this, QStringLiteral("失败"),
                              QStringLiteral("光标主题应用失败。\n\n详细信息:\n") + error_messages.join('\n') +
                                  unreadable_note);
            window_.status_label->setText(QStringLiteral("就绪"));
        }
    } catch (const std::exception& error) {
        dialogs().warning(this, QStringLiteral("错误"),
                          QStringLiteral("应用主题失败: ") + QString::fromStdString(exception_text(error)));
        window_.status_label->setText(QStringLiteral("就绪"));
    }
}

}  // namespace quorvel
