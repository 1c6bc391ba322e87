// The engine's cursor operations down to the POSIX stand-in's desktop.

#include "engine/cursor_kinds.h"
#include "engine/cursor_scheme.h"
#include "engine/diagnostics.h"
#include "engine/folder_icon.h"
#include "engine/formats/cur_writer.h"
#include "engine/system_cursors.h"
#include "platform/files.h"
#include "tests/engine_core/engine_fixture.h"

#include <cstdlib>
#include <iterator>
#include <sys/xattr.h>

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

// A desktop.ini planted as a link to a read-only file elsewhere is replaced
// in the folder; the file it pointed at keeps its bytes and stays read-only.
TEST(PosixEngineChain, AFolderIconNeverWritesThroughALinkedDesktopIni) {
    quorvel::testing::TempFolder root;
    const std::filesystem::path folder = root / "folder";
    const std::filesystem::path outside = root / "outside.ini";
    std::filesystem::create_directory(folder);
    std::ofstream(outside) << "someone else's";
    std::filesystem::permissions(outside, std::filesystem::perms::owner_read);
    std::filesystem::create_symlink(outside, folder / "desktop.ini");

    DiagnosticCapture lines;
    EXPECT_FALSE(set_folder_icon(folder, "/icons/a.ico"));

    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(folder / "desktop.ini")));
    EXPECT_EQ(read_text(outside), "someone else's");
    EXPECT_EQ(std::filesystem::status(outside).permissions(), std::filesystem::perms::owner_read);
}

// A folder that only gets an icon is not the program's to tidy: even a part
// a killed run of the program left there stays.
TEST(PosixEngineChain, AFolderIconLeavesEveryOtherFileInTheFolder) {
    quorvel::testing::TempFolder folder;
    const auto part = folder / (std::string(platform::PART_PREFIX) + "Ab3xYz.part");
    std::ofstream(part) << "left by a killed run";
    ASSERT_EQ(::setxattr(part.c_str(), "user.quorvel.leftover", "1", 1, 0), 0);

    DiagnosticCapture lines;
    EXPECT_FALSE(set_folder_icon(folder.path(), "/icons/a.ico"));
    EXPECT_TRUE(std::filesystem::exists(part));
}
