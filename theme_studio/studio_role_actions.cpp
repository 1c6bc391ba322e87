// What the studio's role actions and repair buttons do to the theme's copy.

#include "theme_studio/studio_dialog.h"

#include "app/application_paths.h"
#include "app/dialogs.h"
#include "app/qt_images.h"
#include "cursor_tools/animation_options_dialog.h"
#include "cursor_tools/gif_conversion.h"
#include "cursor_tools/hotspot_dialog.h"
#include "cursor_tools/image_preview_widget.h"
#include "engine/diagnostics.h"
#include "engine/image_to_cursor.h"
#include "engine/input_file.h"
#include "theme_studio/check_list.h"
#include "themes/theme_roles.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QTemporaryDir>

namespace fs = std::filesystem;

namespace quorvel::theme_studio {

namespace {

// Every refusal in these actions that comes before the model is asked goes through this box, which
// puts the file's path on the first line and the reason below it.
void refuse_file(QWidget* parent, const fs::path& file, const std::string& reason) {
    dialogs().warning(parent, QStringLiteral("无法使用文件"),
                      QStringLiteral("%1\n%2").arg(qstring_of(file), QString::fromStdString(reason)));
}

// A scratch folder for a cursor made from an image or a GIF, whose bytes the
// theme's copy then takes; it goes when the edit is done.
struct MadeCursor {
    // QTemporaryDir deletes the folder with everything in it when this object goes out of scope,
    // so whoever makes a MadeCursor must read the cursor back before returning.
    QTemporaryDir folder;
    fs::path file(const char* name) const { return path_of(folder.filePath(QString::fromLatin1(name))); }
};

}  // namespace

// Cancelling the file box gives an empty name, and the theme is then left untouched. The name
// filter is only a convenience: take_file still reads the file and lets the model judge its bytes.
void StudioDialog::choose_file(std::uint32_t role) {
    const QString file = dialogs().open_file_name(this, QStringLiteral("选择光标文件"), QString(),
                                                  QStringLiteral("光标文件 (*.cur *.ani)"));
    if (!file.isEmpty()) take_file(role, path_of(file));
}

void StudioDialog::clear_role(std::uint32_t role) {
    model_.clear_role(role);
    // Clearing yields no outcome to pass on, so an empty one stands for success and the edit goes
    // straight into the list.
    edited({}, QStringLiteral("清除"), role);
}

// Both ways to fail, reading and being taken by the model, end in refuse_file with the file named,
// so edited() is reached from here only with a success.
void StudioDialog::take_file(std::uint32_t role, const fs::path& file) {
    // Read once, whole, and only a regular file: a folder, a pipe or a file
    // larger than any cursor is refused here with its reason.
    InputFile read = read_input_file(file, MAX_CURSOR_FILE_BYTES);
    if (!read) {
        refuse_file(this, file, read.failure().text);
        return;
    }
    // The model gets the bytes and not the path, so the theme's copy does not depend on the file
    // staying where it was. `read` has been moved from after this line.
    const Outcome<void> taken = model_.set_role(role, std::move(*read));
    if (!taken) {
        refuse_file(this, file, taken.failure().text);
        return;
    }
    edited(taken, QStringLiteral("选择文件"), role);
}

// The image becomes a cursor file in a scratch folder, is read back under the same size limit as a
// chosen file, and goes to the model through set_role. Leaving at either dialog changes nothing.
void StudioDialog::make_from_image(std::uint32_t role) {
    const QString image = dialogs().open_file_name(this, QStringLiteral("选择图片文件"), QString(),
                                                   QStringLiteral("图片文件 (*.png *.jpg *.jpeg *.bmp)"));
    if (image.isEmpty()) return;
    HotspotDialog picker(image, this);
    // The picker has already tried to load the image when it was built, so an unreadable one is
    // refused before the user is asked to place a hot spot on it.
    if (const std::string& unreadable = picker.preview_widget->load_error(); !unreadable.empty()) {
        refuse_file(this, path_of(image), unreadable);
        return;
    }
    if (picker.exec() != QDialog::Accepted) return;
    // Made only after the picker was accepted, so a cancelled one creates no folder. It has to
    // stay in scope until the written cursor has been read below.
    const MadeCursor made;
    const fs::path cursor = made.file("made.cur");
    const QPoint hot_spot = picker.hot_spot();
    StandardOutputSink lines;
    if (const auto written = write_cursor_from_image(path_of(image), cursor, hot_spot.x(), hot_spot.y(), picker.sizes(),
                                                     window_image_decoders(), lines);
        !written) {
        refuse_file(this, path_of(image), written.failure().text);
        return;
    }
    InputFile read = read_input_file(cursor, MAX_CURSOR_FILE_BYTES);
    // Both branches must have the same type, so a failed read is wrapped as an Outcome<void> that
    // keeps its text. Unlike take_file, a refusal by the model is passed on too, and edited()
    // shows the reason for either.
    edited(read ? model_.set_role(role, std::move(*read)) : Outcome<void>(fail(FailureKind::damaged, read.failure().text)),
           QStringLiteral("从图片制作"), role);
}

void StudioDialog::make_from_gif(std::uint32_t role) {
    const QString gif = dialogs().open_file_name(this, QStringLiteral("选择GIF动图文件"), QString(),
                                                 QStringLiteral("GIF文件 (*.gif)"));
    if (gif.isEmpty()) return;
    // A theme's animation keeps the GIF's own timing; the sizes are asked.
    cursor_tools::AnimationOptionsDialog options(qstring_of(path_of(gif).filename()), role_label(role) + QStringLiteral(".ani"), this);
    // Ticked before the dialog opens, so the GIF's timing is the starting choice; what counts is
    // own_delays() as read after accepting.
    options.own_delays_box->setChecked(true);
    if (options.exec() != QDialog::Accepted) return;
    const MadeCursor made;
    const fs::path cursor = made.file("made.ani");
    const auto done = cursor_tools::convert_gif(this, path_of(gif), cursor, options.sizes(), options.own_delays());
    using cursor_tools::GifConversion;
    // Only `written` leaves the switch and goes on to read the file. Cancelling returns without a
    // box, since the user asked for it, while the other outcomes name the GIF and say why.
    switch (done.outcome) {
    case GifConversion::cancelled:
        return;
    case GifConversion::too_few_frames:
        refuse_file(this, path_of(gif), "GIF文件至少需要2帧才能创建动画光标");
        return;
    case GifConversion::unreadable:
    case GifConversion::write_failed:
        refuse_file(this, path_of(gif), done.error);
        return;
    case GifConversion::written:
        break;
    }
    InputFile read = read_input_file(cursor, MAX_CURSOR_FILE_BYTES);
    edited(read ? model_.set_role(role, std::move(*read)) : Outcome<void>(fail(FailureKind::damaged, read.failure().text)),
           QStringLiteral("从动图制作"), role);
}

// Works on the chosen role rather than one passed in, because the click comes as a bare pixel. A
// click at pixel (5, 7) sets that hot spot and is listed as “热点移到 (5, 7)”.
void StudioDialog::move_hot_spot(QPoint pixel) {
    const studio::HotSpot hot_spot{static_cast<std::uint16_t>(pixel.x()), static_cast<std::uint16_t>(pixel.y())};
    edited(model_.set_hot_spot(chosen_, hot_spot), QStringLiteral("热点移到 (%1, %2)").arg(pixel.x()).arg(pixel.y()), chosen_);
}

// The first two repairs need nothing more from the user and finish inside the switch. Filling from
// another role breaks out of it, because a source has to be picked first.
void StudioDialog::repair(Repair repair, std::uint32_t role) {
    switch (repair) {
    case Repair::align_hot_spots:
        edited(model_.align_hot_spots(role), QStringLiteral("对齐热点"), role);
        return;
    case Repair::add_missing_sizes:
        edited(model_.add_missing_sizes(role), QStringLiteral("补齐尺寸"), role);
        return;
    case Repair::fill_from_role:
        break;
    }
    // The roles that have a file to lend, the suggested one first chosen.
    QStringList labels;
    // Runs in step with `labels`: the entry at a position in one belongs to the same position in
    // the other, which is how the chosen text is turned back into a role id.
    std::vector<std::uint32_t> ids;
    const auto suggested = suggested_fill_role(role);
    int current = 0;
    for (const studio::ThemeRole& each : model_.roles()) {
        if (!each.file || each.id == role) continue;
        // Taken before the push, ids.size() is the position this role is about to get. When role 1
        // is filled, roles 0, 2 and 3 have files and 3 is suggested, two ids are already stored at
        // role 3, so `current` becomes 2. A suggested role without a file is skipped above, and
        // the first entry stays selected.
        if (suggested && each.id == *suggested) current = static_cast<int>(ids.size());
        labels << role_label(each.id);
        ids.push_back(each.id);
    }
    // Must come before the dialog: with no lender, labels[current] would index an empty list.
    if (ids.empty()) {
        dialogs().information(this, QStringLiteral("无法填充"), QStringLiteral("主题里还没有可以借用的角色"));
        return;
    }
    QInputDialog ask(this);
    ask.setObjectName("fill_role_dialog");
    ask.setWindowTitle(QStringLiteral("从其他角色填充"));
    ask.setLabelText(QStringLiteral("用哪个角色的光标填充“%1”？").arg(role_label(role)));
    ask.setComboBoxItems(labels);
    ask.setTextValue(labels[current]);
    if (ask.exec() != QDialog::Accepted) return;
    // indexOf gives -1 for a text that is not in the list; the max turns that into the first entry
    // instead of a huge index after the cast.
    const auto source = ids[static_cast<std::size_t>(std::max<qsizetype>(labels.indexOf(ask.textValue()), 0))];
    edited(model_.fill_role_from(role, source), QStringLiteral("从“%1”填充").arg(role_label(source)), role);
}

}  // namespace quorvel::theme_studio
