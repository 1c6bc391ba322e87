#include "tests/support/scripted_dialogs.h"

namespace quorvel::testing {

void ScriptedDialogs::information(QWidget* parent, const QString& title, const QString& text) {
    shown.push_back({"information", title, text, parent, {}});
}

void ScriptedDialogs::warning(QWidget* parent, const QString& title, const QString& text) {
    shown.push_back({"warning", title, text, parent, {}});
}

void ScriptedDialogs::critical(QWidget* parent, const QString& title, const QString& text) {
    shown.push_back({"critical", title, text, parent, {}});
}

Dialogs::Button ScriptedDialogs::question(QWidget* parent, const QString& title, const QString& text,
                                          QMessageBox::StandardButtons, Button) {
    shown.push_back({"question", title, text, parent, {}});
    if (answers.empty()) return QMessageBox::No;
    const Button answer = answers.front();
    answers.pop_front();
    return answer;
}

QString ScriptedDialogs::open_file_name(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter) {
    shown.push_back({"open", caption, dir, parent, filter});
    return next_path();
}

QString ScriptedDialogs::save_file_name(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter) {
    shown.push_back({"save", caption, dir, parent, filter});
    return next_path();
}

QString ScriptedDialogs::existing_directory(QWidget* parent, const QString& caption, const QString& dir) {
    shown.push_back({"folder", caption, dir, parent, {}});
    return next_path();
}

QStringList ScriptedDialogs::summary() const {
    QStringList lines;
    for (const auto& dialog : shown) lines << dialog.kind + ":" + dialog.title;
    return lines;
}

QString ScriptedDialogs::next_path() {
    if (chosen_paths.empty()) return {};
    QString path = chosen_paths.front();
    chosen_paths.pop_front();
    return path;
}

}  // namespace quorvel::testing
