// Applying the chosen theme: each kind's file is written into the user's
// cursor scheme, and one report says how it went.

#include "app/application_paths.h"
#include "app/dialogs.h"
#include "app/qt_images.h"
#include "app/elevation.h"
#include "app/tool_host.h"
#include "app/pointer_size_choice.h"
#include "app/step_progress.h"
#include "engine/cursor_kinds.h"
#include "engine/cursor_scheme.h"
#include "engine/diagnostics.h"
#include "engine/image_io.h"
#include "engine/named_scheme.h"
#include "engine/pointer_size.h"
#include "formats/encoded.h"
#include "platform/platform.h"
#include "platform/utf8.h"
#include "engine/png_theme_cursor.h"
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
// cursor file, or why it cannot be.
struct PreparedKind {
    QString cursor_name;
    std::uint32_t id = 0;
    std::string theme_key;
    fs::path cursor_path;
    std::optional<QString> failure;
    // A PNG entry's cursor, written out only when the theme is applied: the
    // file it replaces may be named in the scheme by an earlier application,
    // which a cancelled run must leave as it was.
    std::vector<std::uint8_t> converted;
};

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
    prepared.theme_key = theme_key;
    prepared.cursor_path = file;
    if (!platform::utf8_of(file).ends_with(".png")) return prepared;

    const ImageResult opened = decode_image(file, 0, window_image_decoders());
    EncodedFile cursor =
        opened.ok() ? encode_theme_cursor(theme_key, opened.image.pixels) : EncodedFile{{}, opened.error};
    if (!cursor.ok()) {
        prepared.failure = QStringLiteral("处理 PNG 文件失败: ") + QString::fromStdString(cursor.error);
    } else {
        prepared.converted = std::move(cursor.bytes);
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

// The file a prepared entry puts into the cursor scheme: its own, or a PNG
// entry's cursor, written first into the theme's lasting folder. Otherwise the
// line for the report.
Outcome<fs::path> file_to_store(const std::string& theme_name, const PreparedKind& kind) {
    const auto line = [&](const QString& why) {
        return fail(FailureKind::damaged, (kind.cursor_name + QStringLiteral(": ") + why).toStdString());
    };
    if (kind.failure) return line(*kind.failure);
    if (kind.converted.empty()) return kind.cursor_path;
    const auto saved = save_theme_cursor(theme_name, kind.theme_key, kind.converted);
    if (saved) return *saved;
    const platform::Error& error = saved.error();
    return line(QStringLiteral("处理 PNG 文件失败: ") +
                QString::fromStdString(error.code == 0 ? error.message : error_text(error)));
}

// Writes the prepared entries into the cursor scheme in the theme's order,
// one failing not stopping the others: each reloading the cursors, or, for
// `one_reload`, all stored at once for the one reload that follows. The ids
// written; a line for each that was not in `errors`.
std::set<std::uint32_t> write_kinds(const std::string& theme_name, const std::vector<PreparedKind>& kinds,
                                    bool one_reload, QStringList& errors) {
    std::set<std::uint32_t> written;
    std::vector<KindCursor> stored;
    std::vector<const PreparedKind*> stored_kinds;
    for (const PreparedKind& kind : kinds) {
        const auto file = file_to_store(theme_name, kind);
        if (!file) {
            errors << QString::fromStdString(file.failure().text);
        } else if (one_reload) {
            stored.push_back({*file, kind.id});
            stored_kinds.push_back(&kind);
        } else if (auto failure =
                       captured_step(kind.cursor_name, [&] { return set_permanent_cursor(*file, kind.id); })) {
            errors << *failure;
        } else {
            written.insert(kind.id);
        }
    }
    if (stored.empty()) return written;
    RecordingSink lines;
    const auto outcomes = store_permanent_cursors(stored, lines);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (outcomes[i]) {
            written.insert(stored[i].id);
        } else {
            errors << stored_kinds[i]->cursor_name + QStringLiteral(": ") +
                          QString::fromStdString(outcomes[i].failure().text);
        }
    }
    return written;
}

struct PreparedTheme {
    std::vector<PreparedKind> kinds;
    // The desktop makes every cursor again in each reload, and has made
    // them ahead: the writes are only stored, and one reload follows them.
    bool one_reload = false;
};

// Every kind of the theme prepared in the theme's order, and then what the
// reload will make, off the window's thread, with a progress dialog for long
// work; nothing when the user cancelled, before anything was written.
std::optional<PreparedTheme> prepare_theme(QWidget* parent, const Theme& theme) {
    PreparedTheme prepared;
    StepProgress progress(parent, QStringLiteral("正在准备光标"));
    std::size_t done = 0;
    for (const auto& [theme_key, file] : theme.cursor_files) {
        if (auto kind = prepare_kind(theme_key, file)) prepared.kinds.push_back(std::move(*kind));
        if (!progress.advance(++done, theme.cursor_files.size())) return std::nullopt;
    }
    std::vector<platform::SchemeCursor> cursors;
    for (const PreparedKind& kind : prepared.kinds) {
        if (!kind.failure) cursors.push_back({kind.id, kind.cursor_path, kind.converted});
    }
    progress.next_stage(QStringLiteral("正在生成光标主题"));
    auto ahead = platform::Prepared::not_needed;
    progress.run_in_background(
        [&](const StepProgress::Report& report) { ahead = platform::os().prepare_reload(cursors, report); });
    if (ahead == platform::Prepared::stopped) return std::nullopt;
    prepared.one_reload = ahead == platform::Prepared::done;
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
        if (auto failure = captured_step(QStringLiteral("原来的光标方案"), [] { return keep_original_cursor_scheme(); })) {
            dialogs().warning(this, QStringLiteral("失败"), QStringLiteral("光标主题应用失败。\n\n详细信息:\n") + *failure);
            window_.status_label->setText(QStringLiteral("就绪"));
            return;
        }
        // Only stored: the reloads that write the theme apply it. A size that
        // fails has its own report, and the theme still goes on.
        const bool size_changed = pointer_size_changes(pointer_size_->chosen());
        const bool size_stored = size_changed && apply_pointer_size_choice(this, *pointer_size_, false);
        // Kinds go in the theme's own order; one failing does not stop the
        // others, and those written stay written.
        QStringList error_messages;
        const bool one_reload = prepared->one_reload;
        const std::set<std::uint32_t> written = write_kinds(theme.name, prepared->kinds, one_reload, error_messages);
        // Then the theme becomes a named scheme, as the system's own mouse
        // settings save one; a theme only partly written is no such scheme,
        // and choosing it would hide which of its kinds are missing.
        if (error_messages.isEmpty()) {
            if (auto failure = captured_step(QStringLiteral("光标方案"), [&] {
                    return save_named_scheme(theme.name, written, !one_reload);
                })) {
                error_messages << *failure;
            }
        }
        // One reload applies what was only stored: the kinds, where the
        // desktop makes its theme in a reload, or the size alone when no
        // kind was written.
        if (one_reload && !written.empty()) {
            if (auto failure = captured_step(QStringLiteral("光标主题"), [] {
                    return reload_system_cursors_reporting("永久光标设置成功，重启后生效", "注册表设置成功，但系统通知失败");
                })) {
                error_messages << *failure;
            }
        } else if (size_stored && written.empty()) {
            if (auto failure = captured_step(QStringLiteral("指针大小"), [] {
                    return reload_system_cursors_reporting("指针大小已设置", "注册表设置成功，但系统通知失败");
                })) {
                error_messages << *failure;
            }
        }

        if (error_messages.isEmpty()) {
            // Where the desktop says what it reached, that replaces Windows'
            // rule of the next start.
            const auto reached = platform::os().cursor_change_note();
            dialogs().information(this, QStringLiteral("成功"),
                                  QStringLiteral("光标主题 %1 应用成功！\n\n").arg(name) +
                                      (reached ? QString::fromStdString(*reached)
                                               : QStringLiteral("注意：更改将在重启计算机后完全生效。")));
            window_.status_label->setText(QStringLiteral("就绪"));
            accept();
        } else {
            dialogs().warning(this, QStringLiteral("失败"),
                              QStringLiteral("光标主题应用失败。\n\n详细信息:\n") + error_messages.join('\n'));
            window_.status_label->setText(QStringLiteral("就绪"));
        }
    } catch (const std::exception& error) {
        dialogs().warning(this, QStringLiteral("错误"),
                          QStringLiteral("应用主题失败: ") + QString::fromStdString(exception_text(error)));
        window_.status_label->setText(QStringLiteral("就绪"));
    }
}

}  // namespace quorvel
