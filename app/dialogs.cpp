#include "app/dialogs.h"

#include "app/application_paths.h"
#include "app/screen_fit.h"

#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QUrl>

namespace quorvel {

namespace {

// A message box no taller than its screen's available area: a report of
// many lines (a theme with every kind failing) scrolls inside the box, and
// its OK button stays on the screen.
class ScreenBoundBox : public QMessageBox {
public:
    ScreenBoundBox(Icon icon, const QString& title, const QString& text, QWidget* parent)
        : QMessageBox(icon, title, text, NoButton, parent) {
        // Every box's text holds outside text somewhere (paths, names from
        // packs and themes, the engine's captured lines): shown as written,
        // never as markup.
        setTextFormat(Qt::PlainText);
    }

protected:
    // Qt sizes a box anew at every layout request, from its text label's
    // smallest size and with the label's wrapping undone: once the label
    // scrolls, that would shrink the box to a corner of its text. A Windows
    // desktop asks for one right after the box shows.
    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest && scrolled_size_.isValid()) {
            if (auto* label = findChild<QLabel*>("qt_msgbox_label")) label->setWordWrap(true);
            setFixedSize(scrolled_size_);
        }
        return handled;
    }

    void showEvent(QShowEvent* event) override {
        // Sizes the box to its whole text, as tall as that is.
        QMessageBox::showEvent(event);
        if (!screen()) return;
        const int room = screen()->availableGeometry().height() - frame_height(*this);
        if (height() > room) scroll_text(room);
    }

private:
    // The box's text label goes by the name style sheets know it by; should
    // a Qt ever lay its boxes out otherwise, a long text is shown whole again.
    void scroll_text(int room) {
        auto* label = findChild<QLabel*>("qt_msgbox_label");
        auto* grid = qobject_cast<QGridLayout*>(layout());
        const int index = grid && label ? grid->indexOf(label) : -1;
        if (index < 0) return;
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        grid->removeWidget(label);
        QScrollArea* area = scrolling(label);
        area->setObjectName("message_scroll");
        grid->addWidget(area, row, column, rows, columns);
        // Wider by the scroll bar, so the lines wrap as they did.
        setFixedSize(width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this), room);
        fit_into_screen(*this, size());
        scrolled_size_ = size();
    }

    QSize scrolled_size_;  // once the text scrolls
};

// What Qt's static functions do, with a box that keeps to its screen.
QMessageBox::StandardButton show_box(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                     const QString& text, QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton default_button = QMessageBox::NoButton) {
    ScreenBoundBox box(icon, title, text, parent);
    for (auto mask = static_cast<unsigned>(QMessageBox::FirstButton); mask <= QMessageBox::LastButton; mask <<= 1) {
        const auto standard = static_cast<QMessageBox::StandardButton>(buttons.toInt() & mask);
        if (standard == QMessageBox::NoButton) continue;
        QPushButton* button = box.addButton(standard);
        if (box.defaultButton()) continue;
        if (default_button == QMessageBox::NoButton ? box.buttonRole(button) == QMessageBox::AcceptRole
                                                    : standard == default_button) {
            box.setDefaultButton(button);
        }
    }
    if (box.exec() == -1) return QMessageBox::Cancel;
    return box.standardButton(box.clickedButton());
}

class QtDialogs final : public Dialogs {
public:
    void information(QWidget* parent, const QString& title, const QString& text) override {
        show_box(QMessageBox::Information, parent, title, text, QMessageBox::Ok);
    }
    void warning(QWidget* parent, const QString& title, const QString& text) override {
        show_box(QMessageBox::Warning, parent, title, text, QMessageBox::Ok);
    }
    void critical(QWidget* parent, const QString& title, const QString& text) override {
        show_box(QMessageBox::Critical, parent, title, text, QMessageBox::Ok);
    }
    Button question(QWidget* parent, const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
                    Button default_button) override {
        return show_box(QMessageBox::Question, parent, title, text, buttons, default_button);
    }
    // Through URLs, which carry a name the system gives byte for byte; Qt's
    // path texts would lose the bytes of a Linux name that is not UTF-8.
    QString open_file_name(QWidget* parent, const QString& caption, const QString& dir,
                           const QString& filter) override {
        return text_of(QFileDialog::getOpenFileUrl(parent, caption, url_of(path_of(dir)), filter, nullptr, {},
                                                   local_files));
    }
    QString save_file_name(QWidget* parent, const QString& caption, const QString& dir,
                           const QString& filter) override {
        return text_of(QFileDialog::getSaveFileUrl(parent, caption, url_of(path_of(dir)), filter, nullptr, {},
                                                   local_files));
    }
    QString save_file_name_and_filter(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter, QString& selected) override {
        return text_of(QFileDialog::getSaveFileUrl(parent, caption, url_of(path_of(dir)), filter, &selected, {},
                                                   local_files));
    }
    QString existing_directory(QWidget* parent, const QString& caption, const QString& dir) override {
        return text_of(QFileDialog::getExistingDirectoryUrl(parent, caption, url_of(path_of(dir)),
                                                            QFileDialog::ShowDirsOnly, local_files));
    }

private:
    const QStringList local_files{QStringLiteral("file")};

    static QString text_of(const QUrl& chosen) { return chosen.isEmpty() ? QString() : qstring_of(path_of(chosen)); }
};

QtDialogs qt_dialogs;
Dialogs* current = &qt_dialogs;

}  // namespace

Dialogs& dialogs() { return *current; }

ScopedDialogs::ScopedDialogs(Dialogs& replacement) : previous_(current) { current = &replacement; }

ScopedDialogs::~ScopedDialogs() { current = previous_; }

}  // namespace quorvel
