#include "app/dialogs.h"

#include <QFileDialog>

namespace quorvel {

namespace {

class QtDialogs final : public Dialogs {
public:
    void information(QWidget* parent, const QString& title, const QString& text) override {
        QMessageBox::information(parent, title, text);
    }
    void warning(QWidget* parent, const QString& title, const QString& text) override {
        QMessageBox::warning(parent, title, text);
    }
    void critical(QWidget* parent, const QString& title, const QString& text) override {
        QMessageBox::critical(parent, title, text);
    }
    Button question(QWidget* parent, const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
                    Button default_button) override {
        return QMessageBox::question(parent, title, text, buttons, default_button);
    }
    QString open_file_name(QWidget* parent, const QString& caption, const QString& dir,
                           const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    }
    QString save_file_name(QWidget* parent, const QString& caption, const QString& dir,
                           const QString& filter) override {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    }
    QString existing_directory(QWidget* parent, const QString& caption, const QString& dir) override {
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    }
};

QtDialogs qt_dialogs;
Dialogs* current = &qt_dialogs;

}  // namespace

Dialogs& dialogs() { return *current; }

ScopedDialogs::ScopedDialogs(Dialogs& replacement) : previous_(current) { current = &replacement; }

ScopedDialogs::~ScopedDialogs() { current = previous_; }

}  // namespace quorvel
