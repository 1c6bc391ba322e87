// The studio's account of what X shows of a cursor file, against the
// system's own libXcursor loading the file the program's X theme writes.

#include "engine/studio/shown_sizes.h"
#include "formats/xcursor_images.h"
#include "formats/xcursor_writer.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
// After GoogleTest: Xlib defines None as a macro.
#include <X11/Xcursor/Xcursor.h>

#include <fstream>
#include <memory>

namespace quorvel::testing {
namespace {

TEST(ShownSizeChoice, IsTheSizeTheSystemsLibXcursorLoadsFromTheWrittenTheme) {
    const std::vector<std::vector<int>> files{{32}, {32, 48, 64, 96, 128, 256}, {16, 200}};
    TempFolder folder;
    const std::string path = (folder / "cursor").string();
    for (const auto& sides : files) {
        CursorFile file;
        for (const int side : sides) file.frames.push_back({RgbaImage(side, side, {1, 2, 3, 255}), 0, 0, 32});
        const auto images = xcursor_theme_images(file);
        ASSERT_TRUE(images) << images.failure().text;
        const auto bytes = encode_xcursor(*images);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        for (int asked = 1; asked <= 300; ++asked) {
            const std::unique_ptr<XcursorImage, void (*)(XcursorImage*)> loaded(XcursorFilenameLoadImage(path.c_str(), asked),
                                                                              XcursorImageDestroy);
            ASSERT_TRUE(loaded) << asked;
            const studio::ShownImage shown = studio::shown_image(file.frames, {studio::DisplaySystem::x11, asked, 0, {}});
            EXPECT_EQ(static_cast<int>(loaded->size), shown.shown_size)
                << "asked for " << asked << " of a file of " << sides.size() << " sizes";
            EXPECT_EQ(static_cast<int>(loaded->width), shown.shown_size) << asked;
        }
    }
}

}  // namespace
}  // namespace quorvel::testing
