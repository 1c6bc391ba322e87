#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

class ImagePreviewWidget;
class QLabel;

// The main window as its tools see it: the parent of their dialogs, the
// status line, the work folder and the running hot-spot dialog's preview.
// The window's class derives from this and forwards each button to its tool,
// so the tool libraries need only this part of it and link one way.
class ToolHost : public QMainWindow {
    Q_OBJECT

public:
    using QMainWindow::QMainWindow;

    QString work_dir;
    QLabel* status_label = nullptr;

    // The preview of the running hot-spot dialog; empty once it has closed.
    QPointer<ImagePreviewWidget> preview_widget;
};
