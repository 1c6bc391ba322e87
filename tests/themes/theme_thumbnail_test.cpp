#include "themes/theme_thumbnail.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

QImage filled(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Whether any pixel in the rows [top, bottom) has exactly `colour`.
bool has_colour_in_rows(const QImage& image, int top, int bottom, QColor colour) {
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) return true;
    return false;
}

}  // namespace

TEST(ThemeThumbnail, FitsTheHandAboveTheNameAndTheDescription) {
    const QImage thumbnail = quorvel::draw_theme_thumbnail(filled(64, 32, Qt::red), QStringLiteral("火焰"),
                                                           QStringLiteral("红色火焰风格"))
                                 .toImage();
    ASSERT_EQ(thumbnail.size(), QSize(100, 120));
    // 64x32 fits 60x60 as 60x30, drawn from (20, 10).
    EXPECT_EQ(thumbnail.pixelColor(20, 10), QColor(Qt::red));
    EXPECT_EQ(thumbnail.pixelColor(79, 39), QColor(Qt::red));
    for (const QPoint outside : {QPoint(19, 10), QPoint(80, 10), QPoint(50, 40), QPoint(50, 9)}) {
        EXPECT_EQ(thumbnail.pixelColor(outside).alpha(), 0) << outside.x() << "," << outside.y();
    }
    EXPECT_TRUE(has_colour_in_rows(thumbnail, 80, 100, QColor(255, 255, 255)));
    EXPECT_TRUE(has_colour_in_rows(thumbnail, 100, 120, QColor(150, 150, 255)));
    EXPECT_FALSE(has_colour_in_rows(thumbnail, 100, 120, QColor(255, 255, 255)));
}

TEST(ThemeThumbnail, AnEmptyDescriptionLeavesItsRowClear) {
    const QImage thumbnail =
        quorvel::draw_theme_thumbnail(filled(32, 32, Qt::blue), QStringLiteral("Neon Blue"), QString()).toImage();
    EXPECT_EQ(thumbnail.pixelColor(50, 40), QColor(Qt::blue));
    for (int y = 100; y < 120; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(thumbnail.pixelColor(x, y).alpha(), 0) << x << "," << y;
}

// Centred and cut at both edges, two long names that differ only at their
// ends would draw the same caption.
TEST(ThemeThumbnail, LongNamesThatDifferAtTheirEndsDrawDifferentCaptions) {
    const auto caption = [](const QString& name) {
        return quorvel::draw_theme_thumbnail(filled(32, 32, Qt::blue), name, QString()).toImage().copy(0, 80, 100, 20);
    };
    if (caption(QStringLiteral("1")) == caption(QStringLiteral("2"))) {
        GTEST_SKIP() << "this platform's fonts draw every glyph alike";
    }
    const QString stem = QStringLiteral("Material Design Cursors Family ");
    EXPECT_NE(caption(stem + QStringLiteral("1")), caption(stem + QStringLiteral("2")));
    EXPECT_NE(caption(QStringLiteral("A ") + stem), caption(QStringLiteral("B ") + stem));
}
