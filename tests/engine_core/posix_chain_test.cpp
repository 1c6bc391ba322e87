// The engine's cursor operations down to the POSIX stand-in's desktop.

#include "engine/cursor_kinds.h"
#include "engine/cursor_scheme.h"
#include "engine/formats/cur_writer.h"
#include "engine/system_cursors.h"
#include "platform/files.h"
#include "tests/engine_core/engine_fixture.h"

#include <cstdlib>
#include <iterator>

using namespace quorvel;

namespace {

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(PosixEngineChain, TheSchemeIsStoredAndReloadedOntoTheLiveTable) {
    quorvel::testing::TempFolder folder;
    ::setenv("XDG_STATE_HOME", folder.path().c_str(), 1);
    const auto live = folder / "quorvel-desktop" / "live-cursors";
    const auto cursor = folder / "arrow.cur";
    ASSERT_FALSE(platform::write_file_atomically(cursor, encode_cur(RgbaImage(32, 32, {9, 9, 9, 255}), 1, 1).bytes));

    quorvel::testing::CapturedStreams streams;
    EXPECT_TRUE(set_permanent_cursor(cursor, OCR_HAND));
    EXPECT_NE(read_text(live).find("Hand=" + cursor.string() + "\n"), std::string::npos);
    EXPECT_EQ(streams.lines().back(), "永久光标设置成功，重启后生效");

    EXPECT_TRUE(restore_permanent_cursor());
    EXPECT_EQ(read_text(live).find(cursor.string()), std::string::npos);

    EXPECT_TRUE(set_system_cursor(cursor));
    EXPECT_NE(read_text(live).find("No=" + cursor.string() + "\n"), std::string::npos);
    EXPECT_TRUE(restore_system_cursor());
    EXPECT_EQ(read_text(live).find(cursor.string()), std::string::npos);

    std::ofstream(folder / "corrupt.cur") << "not a cursor";
    EXPECT_FALSE(set_specific_cursor(folder / "corrupt.cur", OCR_NORMAL));
    EXPECT_EQ(streams.lines()[streams.lines().size() - 5], "加载光标文件失败，错误码: 0");
    ::unsetenv("XDG_STATE_HOME");
}
