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
#include "formats/xcursor_images.h"
#include "formats/xcursor_names.h"
#include "platform/utf8.h"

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
        std::vector<int> sizes(XCURSOR_THEME_SIZES.begin(), XCURSOR_THEME_SIZES.end());
        if (row.id == OCR_NORMAL) sizes.push_back(128);
        for (const char* x_name : row.list()) {
            for (const int size : sizes) {
                const auto images = fresh_client_images(x_name, name, size);
                ASSERT_EQ(images.size(), row.id == OCR_WAIT ? 2u : 1u) << x_name << " at " << size;
                EXPECT_EQ(images[0].image.width, size) << x_name << " at " << size;
                EXPECT_EQ(images[0].delay_ms, row.id == OCR_WAIT ? 150u : 0u) << x_name;
            }
        }
    }
}

}  // namespace
}  // namespace quorvel::testing
