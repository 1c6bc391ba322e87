// A theme's tile shows its hand cursor as the desktop shows it best: of a
// multi-size cursor, the largest image, scaled down.

#include "tests/formats/coloured_sizes.h"
#include "tests/support/modal_driver.h"
#include "tests/themes/theme_fixture.h"

#include <QDialog>
#include <QListWidget>

#include <fstream>

using quorvel::testing::ThemeTest;

using MultiSizeThumbnail = ThemeTest;

TEST_F(MultiSizeThumbnail, TheTileDrawsTheLargestImageOfAMultiSizeHand) {
    const auto bytes = quorvel::testing::coloured_multi_size_cursor(0, 0);
    const auto hand = user_file("sizes", "hand.cur");
    std::filesystem::create_directories(hand.parent_path());
    std::ofstream(hand, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    QImage tile;
    quorvel::testing::ModalDriver modal;
    modal.then([&](QWidget& dialog) {
        auto* list = dialog.findChild<QListWidget*>("theme_list");
        ASSERT_TRUE(list && list->count() == 1);
        tile = list->item(0)->icon().pixmap(QSize(100, 120)).toImage();
        quorvel::testing::click_button(dialog, QStringLiteral("取消"));
    });
    window->show_cursor_themes();

    ASSERT_EQ(tile.size(), QSize(100, 120));
    const quorvel::Rgba largest = quorvel::testing::colour_of_size(256);
    // The hand fills 60 x 60 from (20, 10).
    for (const QPoint at : {QPoint(21, 11), QPoint(50, 40), QPoint(78, 68)}) {
        EXPECT_EQ(tile.pixelColor(at), QColor(largest.r, largest.g, largest.b)) << at.x() << "," << at.y();
    }
}
