// Saving the theme studio's copy, and leaving the studio.

#include "theme_studio/studio_dialog.h"

#include "app/application_paths.h"
#include "app/dialogs.h"
#include "themes/theme_catalogue.h"
#include "themes/theme_name_prompt.h"
#include "themes/theme_names.h"

#include <QListWidget>
#include <QPushButton>

namespace fs = std::filesystem;

namespace quorvel::theme_studio {

namespace {

QString reason_of(const Failure& failure) { return QString::fromStdString(failure.text); }

// Shared by both ways of saving; it tells the user that the theme folder on disk is as it was and
// then gives the reason.
void report_save_failure(QWidget* parent, const Failure& failure) {
    dialogs().warning(parent, QStringLiteral("保存失败"),
                      QStringLiteral("主题没有保存，磁盘上的主题文件夹保持原样。\n") + reason_of(failure));
}

}  // namespace

// as_copy_ turns false after a successful save_as, so from then on the same button writes in
// place.
void StudioDialog::save_clicked() { as_copy_ ? save_as() : save(); }

void StudioDialog::save() {
    RecordingSink sink;
    auto saved = model_.save(sink);
    // The first attempt does not force anything. Only this kind of failure leads to the question;
    // any other falls through to the report below.
    if (!saved && saved.failure().kind == FailureKind::changed_on_disk) {
        // Someone changed or removed the folder since it was opened: only the
        // user may decide that this copy replaces what is there now.
        const auto answer = dialogs().question(
            this, QStringLiteral("主题文件夹已改动"),
            QStringLiteral("主题文件夹“%1”在打开后被改动或删除了。\n用这里的版本覆盖它吗？选“否”可以另存为新主题。\n%2")
                .arg(qstring_of(model_.folder()), reason_of(saved.failure())),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // Any answer but Yes, closing the box included, returns with the model and the list of
        // edits as they were.
        if (answer != QMessageBox::Yes) return;
        saved = model_.save(sink, true);
    }
    // Catches a first attempt that failed for another reason as well as a forced one that failed.
    if (!saved) {
        report_save_failure(this, saved.failure());
        return;
    }
    saved_name_ = model_.name();
    edits_->clear();
    refresh();
}

void StudioDialog::save_as() {
    // The prompt starts with the current display name plus “ 副本”, so a theme shown as “A” is
    // offered as “A 副本”.
    const auto name = ask_theme_name(this, QStringLiteral("另存为"), theme_display_name(model_.name()) + QStringLiteral(" 副本"));
    if (!name) return;
    RecordingSink sink;
    const auto saved = model_.save_as(theme_places().user_root, *name, sink);
    if (!saved) {
        report_save_failure(this, saved.failure());
        return;
    }
    // The copy is now the theme being edited, and it is the user's to write.
    as_copy_ = false;
    // Read back from the model after saving, as the window title below is, so both follow the name
    // the model now holds.
    saved_name_ = model_.name();
    save_button_->setText(QStringLiteral("保存"));
    setWindowTitle(QStringLiteral("主题工作室 - ") + on_one_line(theme_display_name(model_.name())));
    edits_->clear();
    refresh();
}

// True means the studio may close: nothing was modified, the user discards the edits, or they were
// saved.
bool StudioDialog::ask_to_keep_edits() {
    if (!model_.modified()) return true;
    const auto answer =
        dialogs().question(this, QStringLiteral("未保存的修改"), QStringLiteral("主题有未保存的修改，关闭前保存吗？"),
                           QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Discard) return true;
    if (answer != QMessageBox::Save) return false;
    save_clicked();
    // save_clicked() returns nothing, and the save may have failed or its name prompt been
    // cancelled. The model's own flag tells: while edits are still unsaved, the studio stays open.
    return !model_.modified();
}

// QDialog sends Escape and the window's close button through reject(), so this one override guards
// both.
void StudioDialog::reject() {
    if (ask_to_keep_edits()) QDialog::reject();
}

}  // namespace quorvel::theme_studio
