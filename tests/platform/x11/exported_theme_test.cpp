// An exported Xcursor theme as a Linux user installs it: the .tar.gz
// unpacked by tar into ~/.icons, then a program started afresh loads every X
// name at every size the theme holds, animations with their delays; the
// top folder holds index.theme and cursors/, as KDE's "install from file"
// takes a theme.

#include "tests/platform/x11/fresh_client.h"

#include "engine/cursor_kinds.h"
#include "engine/packs/theme_export.h"
#include "formats/ani_writer.h"
#include "formats/cur_writer.h"
#include "formats/cursor_reader.h"
#include "formats/xcursor_images.h"
#include "formats/xcursor_names.h"
#include "platform/utf8.h"

#include <algorithm>
#include <cstdlib>

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;

class ExportedThemeTest : public DesktopTest {};

TEST_F(ExportedThemeTest, AFreshClientLoadsEveryNameAtEverySizeFromTheUnpackedTheme) {
    const fs::path theme = home() / "themes" / platform::path_from_utf8("蓝色 主题");
    fs::create_directories(theme);
    for (const CursorKind& kind : CURSOR_KINDS) {
        // A large arrow adds a size above the theme's own; the wait cursor
        // is an animation.
        const int side = kind.id == OCR_NORMAL ? 128 : 32;
        write_file("themes/蓝色 主题/" + std::string(kind.theme_key) + ".cur",
                   encode_cur(marked_image(side, {static_cast<std::uint8_t>(kind.selection_order), 9, 9, 255}), 1, 1).bytes);
    }
    fs::remove(theme / "wait.cur");
    const std::vector<std::vector<std::uint8_t>> frames{encode_cur(marked_image(32, {1, 1, 1, 255}), 0, 0).bytes,
                                                        encode_cur(marked_image(32, {2, 2, 2, 255}), 0, 0).bytes};
    write_file("themes/蓝色 主题/wait.ani", encode_ani(frames, 9));

    const auto read = packs::read_theme_folder(theme);
    ASSERT_TRUE(read) << read.failure().text;
    RecordingSink lines;
    const fs::path tarball = home() / "theme.tar.gz";
    ASSERT_TRUE(packs::export_theme(*read, packs::ExportFormat::xcursor_theme, tarball, lines));
    fs::create_directories(home() / ".icons");
    const std::string unpack = "tar -xzf '" + tarball.string() + "' -C '" + (home() / ".icons").string() + "'";
    ASSERT_EQ(std::system(unpack.c_str()), 0);
    const fs::path top = home() / ".icons" / platform::path_from_utf8("蓝色 主题");
    EXPECT_TRUE(fs::is_regular_file(top / "index.theme"));
    EXPECT_TRUE(fs::is_directory(top / "cursors"));

    const std::string name = "蓝色 主题";
    for (const auto& row : X_CURSOR_NAMES) {
        // What the theme's file must hold: the source cursor's images at
        // each size, with their hot spots and delays.
        const auto source = std::find_if(read->cursors.begin(), read->cursors.end(),
                                         [&](const packs::ExportCursor& c) { return c.kind_id == row.id; });
        ASSERT_NE(source, read->cursors.end());
        const auto wanted = xcursor_theme_images(read_cursor_file(source->bytes).file);
        ASSERT_TRUE(wanted);
        const std::size_t steps = row.id == OCR_WAIT ? 2 : 1;
        // The theme's five sizes, and the arrow's own 128 above them; the
        // animation's 9 jiffies a step.
        ASSERT_EQ(wanted->size(), steps * (row.id == OCR_NORMAL ? 6 : 5)) << row.names[0];
        EXPECT_EQ(wanted->front().delay_ms, row.id == OCR_WAIT ? 150u : 0u) << row.names[0];
        for (const char* x_name : row.list()) {
            for (std::size_t first = 0; first < wanted->size(); first += steps) {
                const int size = static_cast<int>((*wanted)[first].nominal_size);
                const auto images = fresh_client_images(x_name, name, size);
                ASSERT_EQ(images.size(), steps) << x_name << " at " << size;
                for (std::size_t step = 0; step < steps; ++step) {
                    const XcursorImageChunk& chunk = (*wanted)[first + step];
                    const ClientImage& got = images[step];
                    EXPECT_EQ(got.image.width, static_cast<int>(chunk.width)) << x_name << " at " << size;
                    EXPECT_EQ(got.image.hot_x, static_cast<int>(chunk.xhot)) << x_name << " at " << size;
                    EXPECT_EQ(got.image.hot_y, static_cast<int>(chunk.yhot)) << x_name << " at " << size;
                    EXPECT_EQ(got.delay_ms, chunk.delay_ms) << x_name;
                    EXPECT_EQ(got.image.argb, chunk.pixels) << x_name << " at " << size;
                }
            }
        }
    }
}

}  // namespace
}  // namespace quorvel::testing
