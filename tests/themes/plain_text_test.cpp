// A pack names itself and its files: the preview shows those names as they
// are written, so no pack can make the program seem to vouch for it.

#include "engine/cursor_kinds.h"
#include "tests/support/plain_text.h"
#include "themes/pack_preview_dialog.h"

#include <gtest/gtest.h>

using quorvel::testing::labels_reading_markup;
using quorvel::testing::markup_name;

TEST(PackPreviewText, TheSchemeAndFileNamesOfAPackAreShownAsWritten) {
    const std::string name = markup_name.toStdString();
    quorvel::packs::PackPreview pack;
    pack.source = {name, {{name + ".cur", {}}, {name + ".ani", {}}}, {}, std::nullopt, {}, std::nullopt};
    pack.plan.scheme_name = name;
    pack.plan.roles = {{quorvel::OCR_HAND, name + ".cur"}};
    pack.plan.unused = {{name + ".ani", name}};
    pack.cursors = {quorvel::CursorFile{}};
    const quorvel::PackPreviewDialog dialog(nullptr, pack);

    EXPECT_EQ(labels_reading_markup(dialog), QStringList());
    // Each of the three is on show.
    int showing = 0;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) showing += label->text().contains(markup_name) ? 1 : 0;
    EXPECT_EQ(showing, 3);
}
