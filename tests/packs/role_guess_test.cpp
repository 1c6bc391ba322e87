// Cursor kinds from the file names packs without an .inf use.

#include "engine/packs/role_guess.h"

#include "engine/cursor_kinds.h"

#include <gtest/gtest.h>

namespace quorvel::testing {
namespace {

struct NameCase {
    const char* file;
    std::optional<std::uint32_t> kind;
    bool exact = false;
};

TEST(RoleGuess, FromCommonNames) {
    const NameCase cases[] = {
        // Windows' own descriptions, as packs copy them.
        {"Normal Select.cur", OCR_NORMAL},
        {"Help Select.cur", OCR_HELP},
        {"Working in Background.ani", OCR_APPSTARTING},
        {"Busy.ani", OCR_WAIT, true},
        {"Precision Select.cur", OCR_CROSS},
        {"Text Select.cur", OCR_IBEAM},
        {"Handwriting.cur", OCR_NWPEN, true},
        {"Unavailable.cur", OCR_NO, true},
        {"Vertical Resize.cur", OCR_SIZENS},
        {"Horizontal Resize.cur", OCR_SIZEWE},
        {"Diagonal Resize 1.cur", OCR_SIZENWSE},
        {"Diagonal Resize 2.cur", OCR_SIZENESW},
        {"Move.cur", OCR_SIZEALL, true},
        {"Alternate Select.cur", OCR_UP},
        {"Link Select.cur", OCR_HAND},
        {"Location Select.cur", OCR_PIN},
        {"Person Select.cur", OCR_PERSON},
        // Short names, separators, digits and capitals between words.
        {"pointer.cur", OCR_NORMAL, true},
        {"dgn1.cur", OCR_SIZENWSE, true},
        {"DGN2.CUR", OCR_SIZENESW, true},
        {"horz.cur", OCR_SIZEWE, true},
        {"vert-2.cur", OCR_SIZENS},
        {"my_cross_v2.cur", OCR_CROSS},
        {"LinkSelect.cur", OCR_HAND},
        {"app_starting.ani", OCR_APPSTARTING, true},
        {"wait 2.ani", OCR_WAIT},
        {"folder/sub/people.cur", OCR_PERSON, true},
        // Registry value names and theme keys, whole.
        {"IBeam.cur", OCR_IBEAM, true},
        {"NWPen.cur", OCR_NWPEN, true},
        {"AppStarting.ani", OCR_APPSTARTING, true},
        {"sizensw.cur", OCR_SIZENESW, true},
        {"SizeNWSE.cur", OCR_SIZENWSE, true},
        {"uparrow.cur", OCR_UP, true},
        // The weak words yield to any other.
        {"up_arrow.cur", OCR_UP},
        {"help pointer.cur", OCR_HELP},
        {"arrow.cur", OCR_NORMAL, true},
        // Nothing, or two kinds at once: no guess.
        {"busy working.ani", std::nullopt},
        {"preview.cur", std::nullopt},
        {"handwritingx.cur", std::nullopt},
        {".cur", std::nullopt},
        {"", std::nullopt},
    };
    for (const NameCase& c : cases) {
        const auto guess = packs::guess_role(c.file);
        ASSERT_EQ(guess.has_value(), c.kind.has_value()) << c.file;
        if (!guess) continue;
        EXPECT_EQ(guess->kind_id, *c.kind) << c.file;
        EXPECT_EQ(guess->exact, c.exact) << c.file;
    }
}

}  // namespace
}  // namespace quorvel::testing
