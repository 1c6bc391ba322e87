// "导出…": the chosen theme as a Windows cursor pack or an Xcursor theme, the
// format chosen in the save dialog.

#include "themes/theme_browser.h"

#include "app/application_paths.h"
#include "app/dialogs.h"
#include "app/main_window.h"
#include "engine/packs/theme_export.h"
#include "platform/utf8.h"
#include "themes/theme_names.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>

namespace quorvel {

namespace {

// format_for tests the filter for equality with XCURSOR_FILTER, so the dialog must be offered
// these same constants.
const QString WINDOWS_FILTER = QStringLiteral("Windows 光标包 (*.zip)");
const QString XCURSOR_FILTER = QStringLiteral("Xcursor 光标主题 (*.tar.gz)");

// The file's own ending decides; without one the chosen filter does, and
// its ending is added.
packs::ExportFormat format_for(std::filesystem::path& target, const QString& filter) {
    if (const auto named = packs::export_format_of(target)) return *named;
    // Filter text other than exactly XCURSOR_FILTER, empty text included, means a Windows pack.
    const bool xcursor = filter == XCURSOR_FILTER;
    // Appends to the file name and replaces nothing: "neon.v2", if its ending names no format,
    // becomes "neon.v2.zip".
    target += xcursor ? ".tar.gz" : ".zip";
    return xcursor ? packs::ExportFormat::xcursor_theme : packs::ExportFormat::windows_pack;
}

QString how_to_install(packs::ExportFormat format) {
    return format == packs::ExportFormat::windows_pack
               ? QStringLiteral("在 Windows 上解压后，右键单击其中的 install.inf，选择“安装”，再在鼠标设置中选择该方案。")
               : QStringLiteral("在 Linux 上解压到 ~/.icons，或在桌面的光标设置中“从文件安装”。");
}

}  // namespace

void ThemeBrowser::export_theme() {
    const QList<QListWidgetItem*> selected = theme_list_->selectedItems();
    if (selected.isEmpty()) {
        dialogs().warning(this, QStringLiteral("警告"), QStringLiteral("请选择一个光标主题！"));
        return;
    }
    // A copy, so events handled by processEvents below may rebuild the list without changing what
    // is exported.
    const Theme theme = selected.first()->data(Qt::UserRole).value<Theme>();
    const QString name = theme_cn_name(theme.name);
    const QString proposed = QDir(window_.work_dir).filePath(
        QStringLiteral("Output/") + QString::fromStdString(packs::export_folder_name(theme.name)) + QStringLiteral(".zip"));
    // Starts as the filter that matches the ".zip" of the proposed name; format_for reads it after
    // the dialog.
    QString filter = WINDOWS_FILTER;
    const QString chosen = dialogs().save_file_name_and_filter(this, QStringLiteral("导出光标主题"), proposed,
                                                                WINDOWS_FILTER + QStringLiteral(";;") + XCURSOR_FILTER, filter);
    if (chosen.isEmpty()) return;
    std::filesystem::path target = path_of(chosen);
    // May add an ending to target, so it has to run before the export and the success box, which
    // both use the final path.
    const packs::ExportFormat format = format_for(target, filter);

    window_.status_label->setText(QStringLiteral("正在导出光标主题 %1...").arg(on_one_line(name)));
    // Reading and writing run inside this call, so without this the label would not repaint until
    // they had ended.
    QApplication::processEvents();
    std::vector<packs::ThemeFile> files;
    for (const auto& [key, file] : theme.cursor_files) files.push_back({key, file});
    RecordingSink lines;
    const auto read = packs::read_theme_files(theme.name, files);
    // After a failed read export_theme is not called; the read's failure is carried into written,
    // so the one check below reports either.
    const auto written = read ? packs::export_theme(*read, format, target, lines) : Outcome<void>(read.failure());
    // Set back before the outcome is looked at, so success and failure both leave the label ready.
    window_.status_label->setText(QStringLiteral("就绪"));
    if (!written) {
        dialogs().warning(this, QStringLiteral("导出失败"),
                          QStringLiteral("光标主题 %1 导出失败。\n%2").arg(name, QString::fromStdString(written.failure().text)));
        return;
    }
    dialogs().information(this, QStringLiteral("成功"),
                          QStringLiteral("光标主题 %1 已导出到:\n%2\n\n%3").arg(name, qstring_of(target), how_to_install(format)));
}

}  // namespace quorvel
