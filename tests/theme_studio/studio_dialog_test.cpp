// The studio's window: the roles as tiles in one grid acted on through one
// row of actions, the hot spot moved by a click,
// the repairs one click each, every edit listed before it is saved.

#include "app/application_paths.h"
#include "tests/support/gif_writer.h"
#include "tests/theme_studio/studio_fixture.h"
#include "theme_studio/check_list.h"
#include "theme_studio/hot_spot_view.h"
#include "theme_studio/role_grid.h"
#include "theme_studio/size_rows.h"
#include "themes/theme_roles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <map>
#include <tuple>

namespace fs = std::filesystem;

namespace {

using quorvel::CURSOR_KINDS;
using quorvel::OCR_HAND;
using quorvel::OCR_NORMAL;
using quorvel::OCR_WAIT;
using quorvel::testing::animation_bytes;
using quorvel::testing::cursor_bytes;
using quorvel::testing::StudioTest;
using quorvel::testing::write_bytes;
using quorvel::theme_studio::RoleGrid;
using quorvel::theme_studio::StudioDialog;

const QColor blue(0, 0, 230);

QStringList edits_of(const StudioDialog& studio) {
    QStringList edits;
    const auto* list = studio.findChild<QListWidget*>("pending_edits");
    for (int row = 0; row < list->count(); ++row) edits << list->item(row)->text();
    return edits;
}

// The hot spots of a still role's every size, largest first as stored.
std::vector<std::pair<int, int>> hot_spots_of(const StudioDialog& studio, std::uint32_t role) {
    std::vector<std::pair<int, int>> spots;
    for (const auto& entry : studio.model().role(role)->file->layout.icons.front().entries) spots.emplace_back(entry.hot_x, entry.hot_y);
    return spots;
}

// The repair button beside the problem of `role_label`, when there is one.
QPushButton* repair_beside(StudioDialog& studio, const QString& role_label) {
    for (auto* row : studio.findChildren<QWidget*>("problem_row")) {
        const auto* text = row->findChild<QLabel*>("problem_text");
        if (text->text().startsWith(role_label + QStringLiteral(": "))) {
            if (auto* button = row->findChild<QPushButton*>("repair_button")) return button;
        }
    }
    return nullptr;
}

using Studio = StudioTest;

// The square `role`'s cursor is drawn in, as the grid paints it now.
QImage picture_of(const RoleGrid& grid, std::uint32_t role) {
    return const_cast<RoleGrid&>(grid).grab(grid.picture_rect(role)).toImage();
}

TEST_F(Studio, ShowsTheSeventeenRolesInTheSelectionOrderEachWithItsCursorOrUnset) {
    write_bytes(theme_folder("t") / "normal.cur", cursor_bytes(blue, {32}, 3, 4));
    write_bytes(theme_folder("t") / "wait.ani", animation_bytes({blue, QColor(0, 200, 0)}, {5, 20}));
    in_studio("t", theme_folder("t"), [&](StudioDialog& studio) {
        const RoleGrid& grid = *studio.role_grid();
        std::vector<std::uint32_t> selection_order;
        for (const auto& choice : quorvel::cursor_types) selection_order.push_back(choice.id);
        EXPECT_EQ(grid.roles(), selection_order);
        for (const std::uint32_t role : grid.roles()) {
            const bool set = role == OCR_NORMAL || role == OCR_WAIT;
            EXPECT_EQ(grid.player(role) != nullptr, set) << role;
            // An unset role shows no cursor in its square, only its "未设置".
            if (!set) {
                EXPECT_NE(picture_of(grid, role).pixelColor(12, 12), blue) << role;
            }
        }

        // The animation plays its two steps; the still cursor has its hot
        // spot marked in red where pixel (3, 4) lands in the 48-pixel square.
        // Its second frame is decoded only when the animation comes to it,
        // 5 jiffies in, and drawn on its tile.
        const quorvel::FramePlayer* busy = grid.player(OCR_WAIT);
        EXPECT_EQ(busy->step_count(), 2);
        EXPECT_EQ(busy->frames_drawn(), 1);
        EXPECT_EQ(picture_of(grid, OCR_WAIT).pixelColor(14, 14), blue);
        QTRY_COMPARE_WITH_TIMEOUT(busy->current_step(), 1, 2000);
        EXPECT_EQ(busy->frames_drawn(), 2);
        EXPECT_EQ(picture_of(grid, OCR_WAIT).pixelColor(14, 14), QColor(0, 200, 0));
        const QImage drawn = picture_of(grid, OCR_NORMAL);
        const QColor at_hot_spot = drawn.pixelColor(8 + 3 + 3, 8 + 4);
        EXPECT_GT(at_hot_spot.red(), 200);
        EXPECT_LT(at_hot_spot.blue(), 100);
        EXPECT_GT(drawn.pixelColor(8 + 20, 8 + 20).blue(), 200);  // the cursor itself, away from the cross

        // Another preview size draws every tile anew at that size: the 32
        // pixels in the middle of a 96-pixel square.
        auto* sizes = studio.findChild<QComboBox*>("preview_size");
        sizes->setCurrentIndex(sizes->findData(96));
        EXPECT_EQ(grid.picture_rect(OCR_NORMAL).size(), QSize(96, 96));
        const QImage larger = picture_of(grid, OCR_NORMAL);
        EXPECT_EQ(larger.pixelColor(32 + 20, 32 + 20), blue);
        EXPECT_NE(larger.pixelColor(20, 20), blue);
        EXPECT_EQ(grid.player(OCR_WAIT)->frames_drawn(), 1) << "drawn anew, at the new size";
    });
}

// A click or the arrow keys choose a role; the row of actions, the zoomed
// view and the rows of sizes then act on it.
TEST_F(Studio, TheChosenTileIsWhatTheRoleActionsActOn) {
    write_bytes(theme_folder("t") / "normal.cur", cursor_bytes(blue, {32}));
    write_bytes(theme_folder("t") / "wait.ani", animation_bytes({blue, QColor(0, 200, 0)}, {5, 20}));
    in_studio("t", theme_folder("t"), [&](StudioDialog& studio) {
        RoleGrid& grid = *studio.role_grid();
        auto* label = studio.findChild<QLabel*>("chosen_role_label");
        auto* clear = studio.findChild<QPushButton*>("clear_button");
        ASSERT_EQ(grid.chosen(), OCR_NORMAL);
        EXPECT_TRUE(clear->isEnabled());

        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_Right);
        const std::uint32_t second = grid.roles()[1];
        EXPECT_EQ(grid.chosen(), second);
        EXPECT_EQ(label->text(), quorvel::role_label(second) + QStringLiteral(" (未设置)"));
        EXPECT_FALSE(clear->isEnabled()) << "nothing to clear";
        QTest::keyClick(&grid, Qt::Key_Up);
        EXPECT_EQ(grid.chosen(), second) << "the top row has nothing above";
        QTest::keyClick(&grid, Qt::Key_Down);
        EXPECT_EQ(grid.tile_rect(grid.chosen()).x(), grid.tile_rect(second).x()) << "the tile below";
        EXPECT_GT(grid.tile_rect(grid.chosen()).y(), grid.tile_rect(second).y());
        QTest::keyClick(&grid, Qt::Key_Up);
        EXPECT_EQ(grid.chosen(), second);
        QTest::keyClick(&grid, Qt::Key_Left);
        QTest::keyClick(&grid, Qt::Key_Left);
        EXPECT_EQ(grid.chosen(), OCR_NORMAL) << "stays at the first";
        QTest::keyClick(&grid, Qt::Key_End);
        EXPECT_EQ(grid.chosen(), grid.roles().back());
        QTest::keyClick(&grid, Qt::Key_Down);
        EXPECT_EQ(grid.chosen(), grid.roles().back()) << "stays at the last";

        // "清除" on the clicked tile empties that role and no other.
        quorvel::testing::act_on_role(studio, OCR_WAIT, "clear_button");
        EXPECT_FALSE(studio.model().role(OCR_WAIT)->file);
        EXPECT_EQ(grid.player(OCR_WAIT), nullptr);
        EXPECT_TRUE(studio.model().role(OCR_NORMAL)->file);
        EXPECT_EQ(edits_of(studio), QStringList{QStringLiteral("清除: 等待光标")});
    });
}

// A file dropped on a tile goes to that tile's role, whichever is chosen.
TEST_F(Studio, AFileDroppedOnATileSetsThatTilesRole) {
    write_bytes(theme_folder("t") / "normal.cur", cursor_bytes(blue, {32}));
    const fs::path dropped = write_bytes(root / "hand.cur", cursor_bytes(QColor(0, 200, 0), {32}));
    in_studio("t", theme_folder("t"), [&](StudioDialog& studio) {
        RoleGrid& grid = *studio.role_grid();
        ASSERT_EQ(grid.chosen(), OCR_NORMAL);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(quorvel::qstring_of(dropped))});
        const QPoint between(grid.tile_rect(OCR_NORMAL).right() + 3, grid.tile_rect(OCR_NORMAL).center().y());
        QDragMoveEvent over_no_tile(between, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&grid, &over_no_tile);
        EXPECT_FALSE(over_no_tile.isAccepted()) << "between tiles no role takes it";

        const QPointF on_hand = grid.tile_rect(OCR_HAND).center();
        QDragEnterEvent enter(on_hand.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&grid, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(on_hand, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&grid, &drop);
        // Taken once the drag has ended.
        QTRY_VERIFY_WITH_TIMEOUT(studio.model().role(OCR_HAND)->file, 2000);
        EXPECT_EQ(studio.model().role(OCR_HAND)->file->bytes, quorvel::testing::read_bytes(dropped));
        EXPECT_EQ(studio.model().role(OCR_NORMAL)->file->bytes, cursor_bytes(blue, {32}));
        EXPECT_EQ(edits_of(studio), QStringList{QStringLiteral("选择文件: 手形指针")});
        EXPECT_EQ(picture_of(grid, OCR_HAND).pixelColor(14, 14), QColor(0, 200, 0));
    });
}

TEST_F(Studio, AClickOnTheZoomedCursorMovesTheHotSpotOfEverySize) {
    write_bytes(theme_folder("t") / "normal.cur", cursor_bytes(blue, {32, 64}, 2, 2));
    in_studio("t", theme_folder("t"), [&](StudioDialog& studio) {
        auto* view = studio.hot_spot_view();
        ASSERT_EQ(view->image_size(), QSize(64, 64));
        QTest::mouseClick(view, Qt::LeftButton, {}, view->place_of(QPoint(40, 20)));

        EXPECT_EQ(view->hot_spot(), QPoint(40, 20));
        EXPECT_EQ(hot_spots_of(studio, OCR_NORMAL), (std::vector<std::pair<int, int>>{{20, 10}, {40, 20}}));
        EXPECT_EQ(edits_of(studio), QStringList{QStringLiteral("热点移到 (40, 20): 常态光标")});
        EXPECT_TRUE(studio.model().modified());
    });
}

// The chosen role as each system shows it: the image picked at each size,
// drawn at that size, and "放大 (模糊)" where it had to be enlarged.
TEST_F(Studio, TheSizeRowsShowWhatEachSystemPicksAndMarkWhatItEnlarges) {
    write_bytes(theme_folder("t") / "normal.cur", cursor_bytes(blue, {32, 48}));
    in_studio("t", theme_folder("t"), [&](StudioDialog& studio) {
        const auto* rows = studio.findChild<quorvel::theme_studio::SizeRows*>("size_rows");
        ASSERT_TRUE(rows);
        std::map<QString, std::tuple<int, int, bool>> shown;  // caption: from, drawn, enlarged
        for (const auto& cell : rows->cells()) shown[cell.caption] = {cell.image_size, cell.picture.width(), cell.enlarged};
        EXPECT_EQ(shown[QStringLiteral("Windows 100 %")], std::tuple(32, 32, false));
        EXPECT_EQ(shown[QStringLiteral("Windows 125 %")], std::tuple(32, 40, true));
        EXPECT_EQ(shown[QStringLiteral("Windows 150 %")], std::tuple(48, 48, false));
        EXPECT_EQ(shown[QStringLiteral("Windows 200 %")], std::tuple(48, 64, true));
        EXPECT_EQ(shown.count(QStringLiteral("X11 24")), 1U);
        // Cells of one row side by side, the rows one under another, none overlapping.
        const auto& cells = rows->cells();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            for (std::size_t j = i + 1; j < cells.size(); ++j) EXPECT_FALSE(cells[i].box.intersects(cells[j].box)) << i << " " << j;
            EXPECT_TRUE(QRect(QPoint(), rows->minimumSize()).contains(cells[i].box)) << i;
        }
        // The enlarged mark is drawn under the picture, in its own colour.
        const auto& soft = *std::ranges::find_if(cells, [](const auto& c) { return c.caption == QStringLiteral("Windows 200 %"); });
        const QImage drawn = const_cast<quorvel::theme_studio::SizeRows*>(rows)->grab(soft.box).toImage();
        bool orange = false;
        for (int y = drawn.height() * 3 / 4; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) orange |= drawn.pixelColor(x, y).red() > 200 && drawn.pixelColor(x, y).blue() < 120;
        }
        EXPECT_TRUE(orange);

        // An unset role has no rows.
        studio.choose(OCR_HAND);
        EXPECT_TRUE(rows->cells().empty());
    });
}

TEST_F(Studio, EachRepairIsOneClickAndListedBeforeSaving) {
    // Sizes whose hot spots disagree: the 64 says (60, 60), the others (0, 0).
    auto disagreeing = cursor_bytes(blue, {32, 48, 64}, 0, 0);
    disagreeing[6 + 32 + 4] = 60;
    disagreeing[6 + 32 + 6] = 60;
    write_bytes(theme_folder("t") / "normal.cur", disagreeing);
    write_bytes(theme_folder("t") / "ibeam.cur", cursor_bytes(blue, {128}, 64, 64));
    dialogs.answers.clear();
    const auto before = quorvel::testing::read_bytes(theme_folder("t") / "normal.cur");

    in_studio("t", theme_folder("t"), [&](StudioDialog& studio) {
        QPushButton* align = repair_beside(studio, QStringLiteral("常态光标"));
        ASSERT_TRUE(align);
        EXPECT_EQ(align->text(), QStringLiteral("对齐热点"));
        QTest::mouseClick(align, Qt::LeftButton);
        EXPECT_EQ(hot_spots_of(studio, OCR_NORMAL), (std::vector<std::pair<int, int>>{{30, 30}, {45, 45}, {60, 60}}));
        EXPECT_EQ(repair_beside(studio, QStringLiteral("常态光标")), nullptr) << "the check is met now";

        // A lone 128 lacks the sizes below it.
        QPushButton* sizes = repair_beside(studio, QStringLiteral("文本选择"));
        ASSERT_TRUE(sizes);
        EXPECT_EQ(sizes->text(), QStringLiteral("补齐尺寸"));
        QTest::mouseClick(sizes, Qt::LeftButton);
        std::vector<int> sides;
        for (const auto& entry : studio.model().role(quorvel::OCR_IBEAM)->file->layout.icons.front().entries) sides.push_back(entry.width);
        EXPECT_EQ(sides, (std::vector<int>{32, 48, 64, 96, 128}));

        // An empty role is filled from the role the user picks.
        QPushButton* fill = repair_beside(studio, QStringLiteral("手形指针"));
        ASSERT_TRUE(fill);
        QTest::mouseClick(fill, Qt::LeftButton);
        EXPECT_EQ(studio.model().role(OCR_HAND)->file->bytes, studio.model().role(quorvel::OCR_IBEAM)->file->bytes);
        EXPECT_NE(studio.role_grid()->player(OCR_HAND), nullptr);

        EXPECT_EQ(edits_of(studio), (QStringList{QStringLiteral("对齐热点: 常态光标"), QStringLiteral("补齐尺寸: 文本选择"),
                                                 QStringLiteral("从“文本选择”填充: 手形指针")}));
    }, {[](QWidget& ask) {
        auto* dialog = qobject_cast<QInputDialog*>(&ask);
        ASSERT_TRUE(dialog);
        dialog->setTextValue(QStringLiteral("文本选择"));
        dialog->accept();
    }});
    // Closed unsaved: the folder is as it was.
    EXPECT_EQ(quorvel::testing::read_bytes(theme_folder("t") / "normal.cur"), before);
    EXPECT_FALSE(fs::exists(theme_folder("t") / "hand.cur"));
}

// A role made from a GIF keeps the GIF's own frame delays unless told otherwise.
TEST_F(Studio, AnAnimationMadeFromAGifKeepsItsOwnDelays) {
    std::vector<quorvel::testing::GifFrame> frames{{0, 0, 2, 2, {1, 1, 1, 1}, 1}, {0, 0, 2, 2, {2, 2, 2, 2}, 1}};
    frames[0].delay_centiseconds = 5;
    frames[1].delay_centiseconds = 50;
    quorvel::testing::write_gif(root / "busy.gif", 2, 2, {{0, 0, 0}, {255, 255, 255}, {9, 9, 9}}, frames);
    write_bytes(theme_folder("t") / "normal.cur", cursor_bytes(blue));
    dialogs.chosen_paths = {quorvel::qstring_of(root / "busy.gif")};
    bool offered_on = false;
    in_studio("t", theme_folder("t"), [&](StudioDialog& studio) {
        quorvel::testing::act_on_role(studio, OCR_WAIT, "from_gif_button");
        ASSERT_TRUE(studio.model().role(OCR_WAIT)->file);
        EXPECT_EQ(studio.model().role(OCR_WAIT)->file->layout.rates, (std::vector<std::uint32_t>{3, 30}));
        EXPECT_EQ(edits_of(studio), QStringList{QStringLiteral("从动图制作: 等待光标")});
    }, {[&](QWidget& options) {
        offered_on = options.findChild<QCheckBox*>("own_delays_box")->isChecked();
        quorvel::testing::click_button(options, QStringLiteral("确定"));
    }});
    EXPECT_TRUE(offered_on);
}

}  // namespace
