#include "themes/pack_import.h"

#include "app/application_paths.h"
#include "app/dialogs.h"
#include "app/step_progress.h"
#include "engine/diagnostics.h"
#include "engine/packs/pack_import.h"
#include "engine/packs/pack_preview.h"
#include "platform/platform.h"
#include "platform/utf8.h"
#include "themes/pack_preview_dialog.h"
#include "themes/theme_catalogue.h"

#include <QApplication>
#include <QDir>
#include <QMimeData>
#include <QUrl>

#include <exception>

namespace quorvel {

namespace {

const QString IMPORT_FAILED = QStringLiteral("导入失败");

QString native(const std::filesystem::path& path) {
    return QDir::toNativeSeparators(qstring_of(path));
}

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Reading a large pack and decoding what it shows takes a moment: off the
// window's thread, under a progress dialog once it takes long, with a busy
// pointer meanwhile. Nothing when the user cancelled. The progress dialog
// is gone when this returns, so no box opens beneath it.
std::optional<platform::Result<packs::PackPreview>> prepared_preview(QWidget* parent,
                                                                    const std::filesystem::path& source) {
    const WaitCursor waiting;
    std::optional<platform::Result<packs::PackPreview>> prepared;
    StepProgress progress(parent, QStringLiteral("正在检查光标包"));
    progress.run_in_background([&](const StepProgress::Report& report) {
        prepared = packs::prepare_pack_preview(source, PACK_PREVIEW_SIDE, report);
    });
    return prepared;
}

std::optional<std::string> import_pack(QWidget* parent, const std::filesystem::path& source) {
    auto prepared = prepared_preview(parent, source);
    if (!prepared) {
        diagnostic("用户取消了导入光标包");
        return std::nullopt;
    }
    auto& read = *prepared;
    if (!read) {
        dialogs().warning(parent, IMPORT_FAILED,
                          QStringLiteral("无法读取光标包 %1:\n%2")
                              .arg(native(source), QString::fromStdString(read.error().message)));
        return std::nullopt;
    }
    const packs::PackPlan& plan = read->plan;
    if (plan.roles.empty()) {
        QString text = QStringLiteral("光标包 %1 中没有可用的光标文件。").arg(native(source));
        for (const packs::UnusedFile& unused : plan.unused) {
            text += QStringLiteral("\n") + QString::fromStdString(unused.path) + QStringLiteral(": ") +
                    QString::fromStdString(unused.reason);
        }
        dialogs().warning(parent, IMPORT_FAILED, text);
        return std::nullopt;
    }

    PackPreviewDialog preview(parent, *read);
    if (preview.exec() != QDialog::Accepted) return std::nullopt;

    auto folder = packs::import_pack(read->source, plan, theme_places().user_root);
    if (!folder) {
        dialogs().warning(parent, IMPORT_FAILED,
                          QStringLiteral("导入光标包失败: ") + QString::fromStdString(folder.error().message));
        return std::nullopt;
    }
    diagnostic("已导入光标包: " + platform::utf8_of(*folder));
    return platform::utf8_of(folder->filename());
}

}  // namespace

std::optional<std::string> import_cursor_pack(QWidget* parent, const std::filesystem::path& source) {
    try {
        return import_pack(parent, source);
    } catch (const std::exception& error) {
        report_error("import_cursor_pack", error.what());
        dialogs().warning(parent, IMPORT_FAILED,
                          QStringLiteral("导入光标包失败: ") + QString::fromStdString(exception_text(error)));
        return std::nullopt;
    }
}

QString imported_pack_status(const std::string& theme_name) {
    return QStringLiteral("已导入光标包 ") + QString::fromStdString(theme_name);
}

std::optional<std::filesystem::path> choose_cursor_pack(QWidget* parent) {
    const QString chosen = dialogs().open_file_name(
        parent, QStringLiteral("选择光标包"), QDir::homePath(),
        QStringLiteral("光标包 (*.zip *.7z *.rar *.inf *.tar.gz *.tgz *.tar.xz *.tar.bz2);;所有文件 (*)"));
    if (chosen.isEmpty()) return std::nullopt;
    return path_of(chosen);
}

QList<std::filesystem::path> dropped_paths(const QMimeData& data) {
    QList<std::filesystem::path> paths;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) paths << path_of(url);
    }
    return paths;
}

}  // namespace quorvel
