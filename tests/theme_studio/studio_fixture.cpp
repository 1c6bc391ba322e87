/*
 * Builds small cursor files in memory, writes and reads them on disk, and drives an open studio
 * dialog for the tests. The byte makers pass one-colour images to the encoders, and an animation
 * is made of complete cursor files, one for each frame. A studio run is a queue of modal steps:
 * the queue must be filled before the studio opens, because the opening call blocks until the
 * dialog closes, and its result is handed back to the test.
 */
#include "tests/theme_studio/studio_fixture.h"

#include "formats/ani_writer.h"
#include "formats/cur_writer.h"
#include "platform/files.h"
#include "theme_studio/role_grid.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace quorvel::testing {

namespace {

RgbaImage filled(QColor colour, int side) {
    return RgbaImage(side, side, Rgba{static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                                      static_cast<std::uint8_t>(colour.blue()), 255});
}

}  // namespace

std::vector<std::uint8_t> cursor_bytes(QColor colour, std::vector<int> sides, std::uint16_t hot_x, std::uint16_t hot_y) {
    std::vector<RgbaImage> images;
    for (const int side : sides) images.push_back(filled(colour, side));
    if (images.size() == 1) return encode_cur(images.front(), hot_x, hot_y).bytes;
    // The hot spot is measured against sides.front(), so `sides` must hold at least one size.
    return encode_multi_size_cur(images, hot_x, hot_y, sides.front()).bytes;
}

std::vector<std::uint8_t> animation_bytes(const std::vector<QColor>& frames, const std::vector<std::uint32_t>& rates) {
    std::vector<std::vector<std::uint8_t>> files;
    for (const QColor& colour : frames) files.push_back(cursor_bytes(colour, {32}, 16, 16));
    return encode_ani(files, rates);
}

void act_on_role(theme_studio::StudioDialog& studio, std::uint32_t role, const char* button) {
    theme_studio::RoleGrid* grid = studio.role_grid();
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->tile_rect(role).center());
    // A failed ASSERT leaves only this function, not the test that called it; the button is then
    // not clicked for the wrong role.
    ASSERT_EQ(grid->chosen(), role);
    auto* action = studio.findChild<QPushButton*>(button);
    ASSERT_TRUE(action && action->isEnabled()) << button;
    QTest::mouseClick(action, Qt::LeftButton);
}

fs::path write_bytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    EXPECT_FALSE(platform::write_file_atomically(file, bytes));
    return file;
}

std::vector<std::uint8_t> read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string StudioTest::in_studio(const std::string& name, const fs::path& folder, const Look& look,
                                  const std::vector<ModalDriver::Step>& nested) {
    ModalDriver modal;
    modal.then([&](QWidget& shown) {
        auto* studio = qobject_cast<theme_studio::StudioDialog*>(&shown);
        if (!studio) {
            ADD_FAILURE() << "the studio did not open; a " << shown.metaObject()->className() << " did";
            reject_dialog(shown);
            return;
        }
        look(*studio);
        // Runs only when `look` left the studio open. done() ends the dialog directly, so pending
        // edits raise no question here.
        if (studio->isVisible()) studio->done(QDialog::Rejected);
    });
    // These steps queue behind the studio's own step but run while `look` is still inside it, when
    // a click opens a further dialog.
    for (const auto& step : nested) modal.then(step);
    return window->open_theme_studio(window.get(), name, folder);
}

}  // namespace quorvel::testing
