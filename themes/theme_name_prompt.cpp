/*
 * Asks for a theme name in a loop until the text can serve unchanged as a folder name or the user
 * cancels. Each refusal puts the suggested name into the next dialog.
 */
#include "themes/theme_name_prompt.h"

#include "app/dialogs.h"
#include "engine/packs/pack_import.h"

#include <QInputDialog>
#include <QLineEdit>

namespace quorvel {

std::optional<std::string> ask_theme_name(QWidget* parent, const QString& title, const QString& proposed) {
    QString text = proposed;
    for (;;) {
        // A dialog of its own, run modally, so that tests drive it as they
        // drive every other one.
        QInputDialog ask(parent);
        ask.setObjectName("theme_name_dialog");
        ask.setWindowTitle(title);
        ask.setLabelText(QStringLiteral("主题名称:"));
        ask.setTextValue(text);
        if (ask.exec() != QDialog::Accepted) return std::nullopt;
        // Blanks at the ends are dropped before the test, so " Neon " is judged as "Neon".
        text = ask.textValue().trimmed();
        const std::string name = text.toStdString();
        const std::string safe = packs::safe_folder_name(name);
        // The name is accepted only when safe_folder_name has nothing to alter; an altered name is
        // offered, not silently used.
        if (!name.empty() && safe == name) return name;
        dialogs().warning(parent, QStringLiteral("名称不可用"),
                          QStringLiteral("“%1”不能用作文件夹名称，可以改用“%2”。").arg(text, QString::fromStdString(safe)));
        text = QString::fromStdString(safe);
    }
}

}  // namespace quorvel
