#pragma once

#include <QDialog>
#include <QString>

// Asks whether the icon goes on a file or on a folder. The button pressed is
// kept in `selection_result`: "file", "folder" or "cancel"; empty while none
// has been pressed (the window's close button records nothing).
class TargetTypeDialog : public QDialog {
    Q_OBJECT

public:
    explicit TargetTypeDialog(QWidget* parent);

    QString selection_result;

public slots:
    void select_file();
    void select_folder();
    void cancel();
};
