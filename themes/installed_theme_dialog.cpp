/*
 * Asks the user to pick one of the installed themes in a modal list and returns its folder. Rows
 * are added in the order of `themes` and never sorted, so the selected row is also the index into
 * that vector. The button, Enter and a double click all end in accept().
 */
#include "themes/installed_theme_dialog.h"

#include "platform/utf8.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

std::optional<std::filesystem::path> choose_installed_theme(QWidget* parent,
                                                            const std::vector<packs::InstalledTheme>& themes) {
    // Lives on the stack and owns the widgets through its layout, so the list can be read after
    // exec() but not after this function returns.
    QDialog dialog(parent);
    dialog.setObjectName("installed_theme_dialog");
    dialog.setWindowTitle(QStringLiteral("导入已安装的光标主题"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* hint = new QLabel(QStringLiteral("这台电脑上安装的光标主题："));
    layout->addWidget(hint);
    auto* list = new QListWidget;
    list->setObjectName("installed_theme_list");
    // An item's text is never read as markup: a theme's name shows as written.
    for (const packs::InstalledTheme& theme : themes) {
        const QString folder = QDir::toNativeSeparators(QString::fromStdString(platform::utf8_of(theme.folder)));
        auto* item = new QListWidgetItem(QString::fromStdString(theme.name) + QStringLiteral("  (") + folder +
                                         QStringLiteral(")"));
        item->setToolTip(folder);
        list->addItem(item);
    }
    // Lets Enter import at once. On an empty list no row becomes current, and currentRow() stays
    // -1.
    list->setCurrentRow(0);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox;
    auto* import_button = buttons->addButton(QStringLiteral("导入"), QDialogButtonBox::AcceptRole);
    // The default button is the one Enter presses.
    import_button->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.resize(520, 360);
    // The row check covers accepting with nothing selected, which would otherwise index with -1.
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return std::nullopt;
    return themes[static_cast<std::size_t>(list->currentRow())].folder;
}

}  // namespace quorvel
