#include "tests/support/scripted_dialogs.h"

#include <QApplication>
#include <QDialog>

namespace quorvel::testing {

void ScriptedDialogs::information(QWidget* parent, const QString& title, const QString& text) {
    record("information", parent, title, text);
}

void ScriptedDialogs::warning(QWidget* parent, const QString& title, const QString& text) {
    record("warning", parent, title, text);
}

void ScriptedDialogs::critical(QWidget* parent, const QString& title, const QString& text) {
    record("critical", parent, title, text);
}

Dialogs::Button ScriptedDialogs::question(QWidget* parent, const QString& title, const QString& text,
                                          QMessageBox::StandardButtons, Button) {
    record("question", parent, title, text);
    if (answers.empty()) return QMessageBox::No;
    const Button answer = answers.front();
    answers.pop_front();
    return answer;
}

QString ScriptedDialogs::open_file_name(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter) {
    record("open", parent, caption, dir, filter);
    return next_path();
}

QString ScriptedDialogs::save_file_name(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter) {
    record("save", parent, caption, dir, filter);
    return next_path();
}

QString ScriptedDialogs::save_file_name_and_filter(QWidget* parent, const QString& caption, const QString& dir,
                                                  const QString& filter, QString& selected) {
    record("save", parent, caption, dir, filter);
    if (!chosen_filters.empty()) {
        selected = chosen_filters.front();
        chosen_filters.pop_front();
    }
    return next_path();
}

QString ScriptedDialogs::existing_directory(QWidget* parent, const QString& caption, const QString& dir) {
    record("folder", parent, caption, dir);
    return next_path();
}

QStringList ScriptedDialogs::summary() const {
    QStringList lines;
    for (const auto& dialog : shown) lines << dialog.kind + ":" + dialog.title;
    return lines;
}

void ScriptedDialogs::record(const QString& kind, QWidget* parent, const QString& title, const QString& text,
                             const QString& filter) {
    QStringList alive;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog*>(window)) alive << window->objectName();
    }
    shown.push_back({kind, title, text, parent, filter, alive});
}

QString ScriptedDialogs::next_path() {
    if (chosen_paths.empty()) return {};
    QString path = chosen_paths.front();
    chosen_paths.pop_front();
    return path;
}

}  // namespace quorvel::testing
