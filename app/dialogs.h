#pragma once

// The one seam through which every handler shows a standard dialog: message
// boxes, questions and the file and folder choosers. Production uses Qt's
// static functions; tests install a scripted replacement with ScopedDialogs.

#include <QMessageBox>
#include <QString>

class QWidget;

namespace quorvel {

class Dialogs {
public:
    using Button = QMessageBox::StandardButton;

    virtual ~Dialogs() = default;

    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void warning(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void critical(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual Button question(QWidget* parent, const QString& title, const QString& text,
                            QMessageBox::StandardButtons buttons, Button default_button) = 0;

    // Each returns the chosen path, or an empty text when the user cancelled.
    virtual QString open_file_name(QWidget* parent, const QString& caption, const QString& dir,
                                   const QString& filter) = 0;
    virtual QString save_file_name(QWidget* parent, const QString& caption, const QString& dir,
                                   const QString& filter) = 0;
    // The same, for a file whose format the chosen filter names: `selected`
    // comes in as the filter offered first and goes out as the one chosen.
    virtual QString save_file_name_and_filter(QWidget* parent, const QString& caption, const QString& dir,
                                              const QString& filter, QString& selected) = 0;
    virtual QString existing_directory(QWidget* parent, const QString& caption, const QString& dir) = 0;
};

// The dialogs in use: Qt's own unless a test has replaced them.
Dialogs& dialogs();

class ScopedDialogs {
public:
    explicit ScopedDialogs(Dialogs& replacement);
    ~ScopedDialogs();
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;

private:
    Dialogs* previous_;
};

}  // namespace quorvel
