// Themes saved before their hand is set stay in the browser: drawn with the
// first role they have, saying what they lack; themes with a hand keep the
// thumbnail they always had.

#include "formats/ani_writer.h"
#include "formats/cur_writer.h"
#include "platform/files.h"
#include "tests/support/modal_driver.h"
#include "tests/support/plain_text.h"
#include "tests/themes/theme_fixture.h"
#include "themes/theme_catalogue.h"
#include "themes/theme_names.h"
#include "themes/theme_thumbnail.h"

#include <QLabel>
#include <QListWidget>

namespace {

using quorvel::testing::click_button;
using quorvel::testing::ModalDriver;
using quorvel::testing::ThemeTest;

// What browse_one copies out of the dialog by value, so a test can check it after the dialog has
// closed.
struct TileSeen {
    QImage picture;  // empty without an icon
    QString details;  // empty while hidden
    Qt::TextFormat details_format = Qt::AutoText;
};

// The tile of the only theme, and the details line once it is chosen.
TileSeen browse_one(QuorvelGUI& window) {
    TileSeen seen;
    ModalDriver modal;
    // Queued before show_cursor_themes opens the dialog. The step writes into `seen` by reference,
    // which holds because `seen` lives until that call has come back.
    modal.then([&](QWidget& dialog) {
        auto* list = dialog.findChild<QListWidget*>("theme_list");
        // With no theme, or more than one, the picture stays null and no row is chosen, so a test
        // sees an empty result instead of the wrong theme's.
        if (list->count() == 1) {
            // 100 by 120 is the thumbnail's own size, so pixel positions here match those in
            // draw_theme_thumbnail's result.
            if (!list->item(0)->icon().isNull()) seen.picture = list->item(0)->icon().pixmap(100, 120).toImage();
            list->setCurrentRow(0);
        }
        const auto* details = dialog.findChild<QLabel*>("theme_details");
        // A hidden label can still hold a text; only what a user could see counts.
        seen.details = details->isVisible() ? details->text() : QString();
        seen.details_format = details->textFormat();
        // Pressed last: the lines above need the dialog's widgets while they are still up.
        click_button(dialog, QStringLiteral("取消"));
    });
    window.show_cursor_themes();
    return seen;
}

// Two frames, the first all `colour`.
void write_animation(const std::filesystem::path& file, QColor colour) {
    // Encodes one solid 32x32 picture as a complete cursor file with its hot spot at (0, 0);
    // encode_ani takes such files as its frames.
    const auto frame = [](QColor c) {
        const quorvel::Rgba pixel{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                                  static_cast<std::uint8_t>(c.blue()), 255};
        return quorvel::encode_cur(quorvel::RgbaImage(32, 32, pixel), 0, 0).bytes;
    };
    // The second frame is nearly black, a colour no case expects, so a tile drawn from the wrong
    // frame fails the colour check.
    const std::vector<std::vector<std::uint8_t>> frames{frame(colour), frame(QColor(9, 9, 9))};
    // The theme's folder may not be there yet, as the test clears the user's themes before each
    // case.
    std::filesystem::create_directories(file.parent_path());
    EXPECT_FALSE(quorvel::platform::write_file_atomically(file, quorvel::encode_ani(frames, 6)));
}

using ThemeInTheMaking = ThemeTest;

// Each case saves one theme without a hand and checks the tile's colour, its caption rows and the
// details line. The counts add up to 17 roles: one file leaves 16 lacking, two files leave 15.
TEST_F(ThemeInTheMaking, IsDrawnWithItsFirstRoleInTheRolesOrderAndSaysWhatItLacks) {
    const QColor red(220, 0, 0), green(0, 200, 0), blue(0, 0, 230), yellow(230, 230, 0);
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, QColor>> files;  // written in this order
        QColor drawn;
        int lacking;
    };
    const std::vector<Case> cases{
        {"only_normal", {{"normal.cur", red}}, red, 16},
        // The text beam comes before the cross in the roles' order, whatever the listing says.
        {"beam_and_cross", {{"cross.cur", green}, {"ibeam.png", blue}}, blue, 15},
        {"only_person", {{"person.cur", yellow}}, yellow, 16},
        // An animation, which no image reader takes, is drawn by its first frame.
        {"only_wait", {{"wait.ani", green}}, green, 16},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Leaves the case's own theme as the only one, which browse_one needs before it reads a
        // tile.
        std::filesystem::remove_all(user_root);
        // In beam_and_cross the cross is written first and the beam is still expected, so neither
        // the order of writing nor that of the names can decide the picture.
        for (const auto& [file, colour] : each.files) {
            const auto path = user_file(each.name, file);
            if (std::string(file).ends_with(".png")) {
                write_png(path, colour);
            } else if (std::string(file).ends_with(".ani")) {
                write_animation(path, colour);
            } else {
                write_cursor(path, colour);
            }
        }
        const TileSeen seen = browse_one(*window);
        ASSERT_FALSE(seen.picture.isNull());
        // The middle of the 60x60 picture area that starts at (20, 10): 20 + 30 and 10 + 30.
        EXPECT_EQ(seen.picture.pixelColor(50, 40), each.drawn);
        const QString display = quorvel::theme_display_name(each.name);
        // Redrawn from the tile's own picture area, so the comparison below turns on the captions
        // alone: rows 80 to 119, the name and the line under it.
        const QImage expected = quorvel::draw_theme_thumbnail(seen.picture.copy(20, 10, 60, 60), display,
                                                     QStringLiteral("缺少 %1 个角色").arg(each.lacking)).toImage();
        EXPECT_EQ(seen.picture.copy(0, 80, 100, 40), expected.copy(0, 80, 100, 40)) << "the second row says how many are missing";
        EXPECT_TRUE(seen.details.startsWith(QStringLiteral("“%1”还缺少: ").arg(display))) << seen.details.toStdString();
        // Names joined by a separator have one separator fewer than names: 16 missing roles give
        // 15.
        EXPECT_EQ(seen.details.count(QStringLiteral("、")), each.lacking - 1);
        EXPECT_EQ(seen.details_format, Qt::PlainText);
    }
}

// The normal pointer is red and the hand blue, so a tile that took the first role here too would
// differ from the expected one.
TEST_F(ThemeInTheMaking, AThemeWithAHandKeepsItsThumbnailAndSaysNothingMore) {
    write_cursor(user_file("火焰", "normal.cur"), QColor(220, 0, 0));
    write_cursor(user_file("火焰", "hand.cur"), QColor(0, 0, 230));
    const TileSeen seen = browse_one(*window);

    QImage hand(32, 32, QImage::Format_ARGB32);
    hand.fill(QColor(0, 0, 230));
    const QImage expected =
        quorvel::draw_theme_thumbnail(hand, QStringLiteral("火焰"), QStringLiteral("红色火焰风格")).toImage();
    // QImage counts images of different formats as unequal, so both are brought to one format and
    // only the pixels decide.
    EXPECT_EQ(seen.picture.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
    EXPECT_TRUE(seen.details.isEmpty());
}

// Uses a theme that lacks roles, since its name then appears in the details line, where rich text
// would swallow the tags.
TEST_F(ThemeInTheMaking, ANameThatLooksLikeMarkupStaysText) {
    const std::string name = quorvel::testing::markup_name.toStdString();
    std::error_code refused;
    // Tries the folder first, with the overload that reports an error instead of throwing, so a
    // system that refuses the name skips the test. The file "x" is never written; only its parent
    // is made.
    std::filesystem::create_directories(user_file(name, "x").parent_path(), refused);
    if (refused) GTEST_SKIP() << "this system's folder names cannot hold '<'";
    write_cursor(user_file(name, "normal.cur"));
    const TileSeen seen = browse_one(*window);
    EXPECT_TRUE(seen.details.contains(quorvel::theme_display_name(name))) << seen.details.toStdString();
    EXPECT_EQ(seen.details_format, Qt::PlainText);
}

}  // namespace
