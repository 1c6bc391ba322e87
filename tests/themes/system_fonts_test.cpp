// Theme and pack names are drawn with whatever fonts the system has. Under
// Windows these tests run on the system's own platform (its GDI font
// engine) with the fonts of the Wine prefix and the host, where Qt looks
// through every installed font for a character the chosen one lacks: a
// full-width bracket after Arial made it read a colour emoji font's outline
// metrics, which that font does not have, and crash.

#include "themes/theme_names.h"
#include "themes/theme_thumbnail.h"

#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

const QString bracketed_name = QStringLiteral("红色 光标（测试）");

// Whether any pixel of the rows [top, bottom) is painted.
bool painted_in_rows(const QImage& image, int top, int bottom) {
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() != 0) return true;
    return false;
}

}  // namespace

TEST(SystemFonts, ABracketedNameIsDrawnOnTheThumbnailAndInALabel) {
    QImage hand(32, 32, QImage::Format_ARGB32);
    hand.fill(Qt::red);
    const QImage thumbnail =
        quorvel::draw_theme_thumbnail(hand, bracketed_name, quorvel::theme_description(bracketed_name)).toImage();
    EXPECT_TRUE(painted_in_rows(thumbnail, 80, 100));

    QLabel title(bracketed_name);
    title.setFont(QFont("Arial", 24, QFont::Bold));
    EXPECT_FALSE(title.grab().isNull());
}

// Each family's font engine is made and asked for the brackets, so every
// font installed is met whatever the fallback order; a symbol font draws
// nothing for them, and that is no fault.
TEST(SystemFonts, EveryInstalledFamilyCanBeAskedForFullWidthBrackets) {
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    for (const QString& family : families) {
        QImage image(80, 24, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setFont(QFont(family, 9));
        painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("（）"));
        EXPECT_TRUE(painter.end()) << family.toStdString();
    }
}
