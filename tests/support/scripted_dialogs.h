#pragma once

// A scripted stand-in for the dialog seam: records every dialog a handler
// shows (kind, title, text, parent) and answers from queues set by the test.

#include "app/dialogs.h"

#include <QStringList>

#include <deque>
#include <vector>

namespace quorvel::testing {

struct ShownDialog {
    QString kind;  // "information", "warning", "critical", "question", "open", "save", "folder"
    QString title;
    QString text;  // message text, or the chooser's start folder
    QWidget* parent = nullptr;
    QString filter;
    // The object names of the other dialogs that existed when it was shown: a
    // box must not open while a progress dialog lives, which would show up
    // over it, hiding its text and taking its keyboard.
    QStringList dialogs_alive;
};

class ScriptedDialogs : public Dialogs {
public:
    std::vector<ShownDialog> shown;
    std::deque<Button> answers;      // for questions; No when empty
    std::deque<QString> chosen_paths;  // for the choosers; cancelled when empty
    std::deque<QString> chosen_filters;  // for save_file_name_and_filter

    void information(QWidget* parent, const QString& title, const QString& text) override;
    void warning(QWidget* parent, const QString& title, const QString& text) override;
    void critical(QWidget* parent, const QString& title, const QString& text) override;
    Button question(QWidget* parent, const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
                    Button default_button) override;
    QString open_file_name(QWidget* parent, const QString& caption, const QString& dir,
                           const QString& filter) override;
    QString save_file_name(QWidget* parent, const QString& caption, const QString& dir,
                           const QString& filter) override;
    // Sets the filter chosen_filters gives next, else keeps the one offered.
    QString save_file_name_and_filter(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter, QString& selected) override;
    QString existing_directory(QWidget* parent, const QString& caption, const QString& dir) override;

    // The kinds and titles shown so far, as "kind:title" for compact assertions.
    QStringList summary() const;

private:
    QString next_path();
    void record(const QString& kind, QWidget* parent, const QString& title, const QString& text,
                const QString& filter = {});
};

}  // namespace quorvel::testing
