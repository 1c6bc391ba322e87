#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <filesystem>
#include <string>

class ImagePreviewWidget;
class QLabel;

// The main window as its tools see it: the parent of their dialogs, the
// status line, the work folder, the running hot-spot dialog's preview, and
// the way from one tool to another that sits above it (the theme browser
// opens the studio, which is built on the themes). The window's class
// derives from this and forwards each button to its tool, so the tool
// libraries need only this part of it and link one way.
class ToolHost : public QMainWindow {
    Q_OBJECT

public:
    using QMainWindow::QMainWindow;

    QString work_dir;
    QLabel* status_label = nullptr;

    // The preview of the running hot-spot dialog; empty once it has closed.
    QPointer<ImagePreviewWidget> preview_widget;

    // The theme studio (theme_studio/) on the theme `theme_name` read from
    // `folder`, or on a new theme when no name is given. Returns the name it
    // was saved under, or an empty text when nothing was saved.
    virtual std::string open_theme_studio(QWidget* parent, const std::string& theme_name,
                                          const std::filesystem::path& folder) = 0;
};
