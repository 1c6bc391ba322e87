#include "tests/themes/theme_fixture.h"

#include "app/application_paths.h"
#include "engine/cursor_kinds.h"
#include "formats/cur_writer.h"
#include "platform/files.h"
#include "platform/utf8.h"

#include <QImage>

#include <fstream>

namespace fs = std::filesystem;

namespace quorvel::testing {

ThemeTest::ThemeTest()
    : user_root(root / "home" / "Documents" / "Quorvel" / "CursorThemes"),
      developer_folder(root / "bin" / "kaifaze_zhuti") {
    os.executable = root / "bin" / "quorvel";
    os.home = root / "home";
    os.temp = root / "tmp";
    os.user_data = root / "data";
    fs::create_directories(os.temp);
    fs::create_directories(os.executable.parent_path());
    window = std::make_unique<QuorvelGUI>();
}

fs::path ThemeTest::write_cursor(const fs::path& file, QColor colour) {
    fs::create_directories(file.parent_path());
    const Rgba pixel{static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                     static_cast<std::uint8_t>(colour.blue()), 255};
    const EncodedFile cursor = encode_cur(RgbaImage(32, 32, pixel), 0, 0);
    EXPECT_FALSE(platform::write_file_atomically(file, cursor.bytes));
    return file;
}

fs::path ThemeTest::write_png(const fs::path& file, QColor colour) {
    fs::create_directories(file.parent_path());
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(colour);
    EXPECT_TRUE(picture.save(qstring_of(file), "PNG"));
    return file;
}

fs::path ThemeTest::write_text(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "not a picture";
    return file;
}

void ThemeTest::write_developer_theme() {
    for (const CursorKind& kind : CURSOR_KINDS) {
        if (!kind.developer_stem.empty()) write_cursor(developer_file(std::string(kind.developer_stem) + ".cur"));
    }
    write_text(developer_file("等待.ani"));
    write_text(developer_file("应用启动.ani"));
}

fs::path ThemeTest::user_file(const std::string& theme, const std::string& name) const {
    return user_root / platform::path_from_utf8(theme) / platform::path_from_utf8(name);
}

fs::path ThemeTest::developer_file(const std::string& name) const {
    return developer_folder / platform::path_from_utf8(name);
}

}  // namespace quorvel::testing
