#include "themes/pack_import.h"

#include "app/dialogs.h"
#include "engine/diagnostics.h"
#include "engine/packs/pack_import.h"
#include "engine/packs/pack_plan.h"
#include "engine/packs/pack_source.h"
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
    return QDir::toNativeSeparators(QString::fromStdString(platform::utf8_of(path)));
}

// Reading a large archive takes a moment on the GUI thread.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

std::optional<std::string> import_pack(QWidget* parent, const std::filesystem::path& source) {
    std::optional<WaitCursor> waiting(std::in_place);
    auto read = packs::read_pack_source(source);
    std::optional<packs::PackPlan> plan;
    if (read) plan = packs::plan_pack(*read);
    waiting.reset();
    if (!read) {
        dialogs().warning(parent, IMPORT_FAILED,
                          QStringLiteral("无法读取光标包 %1:\n%2")
                              .arg(native(source), QString::fromStdString(read.error().message)));
        return std::nullopt;
    }
    if (plan->roles.empty()) {
        QString text = QStringLiteral("光标包 %1 中没有可用的光标文件。").arg(native(source));
        for (const packs::UnusedFile& unused : plan->unused) {
            text += QStringLiteral("\n") + QString::fromStdString(unused.path) + QStringLiteral(": ") +
                    QString::fromStdString(unused.reason);
        }
        dialogs().warning(parent, IMPORT_FAILED, text);
        return std::nullopt;
    }

    PackPreviewDialog preview(parent, *read, *plan);
    if (preview.exec() != QDialog::Accepted) return std::nullopt;

    auto folder = packs::import_pack(*read, *plan, theme_places().user_root);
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

std::optional<std::filesystem::path> choose_cursor_pack(QWidget* parent) {
    const QString chosen = dialogs().open_file_name(
        parent, QStringLiteral("选择光标包"), QDir::homePath(),
        QStringLiteral("光标包 (*.zip *.7z *.rar *.inf);;所有文件 (*)"));
    if (chosen.isEmpty()) return std::nullopt;
    return platform::path_from_utf8(chosen.toStdString());
}

QList<std::filesystem::path> dropped_paths(const QMimeData& data) {
    QList<std::filesystem::path> paths;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) paths << platform::path_from_utf8(url.toLocalFile().toStdString());
    }
    return paths;
}

}  // namespace quorvel
