// Role files that are no cursor the studio can use, met in a theme folder
// or chosen for a role: a box with the reason, the role left as it was, and
// nothing of the user's lost, even after a save.

#include "app/application_paths.h"
#include "tests/theme_studio/studio_fixture.h"
#include "theme_studio/role_grid.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <fstream>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

using quorvel::OCR_HAND;
using quorvel::OCR_NORMAL;
using quorvel::testing::cursor_bytes;
using quorvel::testing::read_bytes;
using quorvel::testing::StudioTest;
using quorvel::testing::write_bytes;
using quorvel::theme_studio::StudioDialog;

const QColor blue(0, 0, 230);

struct BadFile {
    const char* what;
    // Makes the bad file at `path`; false where this system cannot make it.
    bool (*make)(const fs::path& path, const fs::path& outside);
};

bool not_a_cursor(const fs::path& path, const fs::path&) {
    std::ofstream(path) << "hello, not a cursor";
    return true;
}
bool cut_short(const fs::path& path, const fs::path&) {
    auto bytes = cursor_bytes(blue);
    bytes.resize(40);
    write_bytes(path, bytes);
    return true;
}
bool a_folder(const fs::path& path, const fs::path&) { return fs::create_directories(path); }
bool a_link_out_of_the_theme(const fs::path& path, const fs::path& outside) {
    write_bytes(outside, cursor_bytes(blue));
    std::error_code refused;
    fs::create_symlink(outside, path, refused);
    return !refused;
}
bool unreadable(const fs::path& path, const fs::path&) {
#ifdef _WIN32
    (void)path;
    return false;
#else
    write_bytes(path, cursor_bytes(blue));
    fs::permissions(path, fs::perms::none);
    // Whoever reads every file anyway (root) cannot be shown this one.
    return ::access(path.c_str(), R_OK) != 0;
#endif
}

bool a_pipe(const fs::path& path, const fs::path&) {
#ifdef _WIN32
    (void)path;
    return false;
#else
    return ::mkfifo(path.c_str(), 0600) == 0;
#endif
}
// A directory entry that says its image holds 4 GB.
bool announcing_gigabytes(const fs::path& path, const fs::path&) {
    auto bytes = cursor_bytes(blue);
    for (int i = 0; i < 4; ++i) bytes[6 + 8 + i] = 0xff;  // dwBytesInRes
    write_bytes(path, bytes);
    return true;
}

// Larger than any cursor: refused before a byte is read (a sparse file).
bool larger_than_any_cursor(const fs::path& path, const fs::path&) {
    write_bytes(path, cursor_bytes(blue));
    fs::resize_file(path, quorvel::MAX_CURSOR_FILE_BYTES + 1);
    return true;
}

const std::vector<BadFile> bad_files{
    {"a pipe", a_pipe}, {"larger than any cursor", larger_than_any_cursor}, {"announcing gigabytes", announcing_gigabytes},
    {"not a cursor", not_a_cursor}, {"cut short", cut_short}, {"a folder", a_folder},
    {"a link out of the theme", a_link_out_of_the_theme}, {"unreadable", unreadable},
};

using StudioBadInput = StudioTest;

TEST_F(StudioBadInput, ABadFileInTheFolderIsReportedWithItsReasonAndKeptThroughASave) {
    for (const BadFile& bad : bad_files) {
        SCOPED_TRACE(bad.what);
        fs::remove_all(user_root);
        const fs::path hand = theme_folder("t") / "hand.cur";
        fs::create_directories(hand.parent_path());
        if (!bad.make(hand, root / "elsewhere" / "outside.cur")) continue;
        write_bytes(theme_folder("t") / "normal.cur", cursor_bytes(blue));
        const fs::path replacement = write_bytes(root / "new.cur", cursor_bytes(QColor(0, 200, 0)));
        dialogs.shown.clear();
        dialogs.chosen_paths = {quorvel::qstring_of(replacement)};

        in_studio("t", theme_folder("t"), [&](StudioDialog& studio) {
            EXPECT_EQ(studio.role_grid()->player(OCR_HAND), nullptr) << "drawn as unset";
            // Another role edited and the theme saved: the bad file stays.
            quorvel::testing::act_on_role(studio, OCR_NORMAL, "choose_file_button");
            studio.save();
        });

        // Said once the studio shows, which may come after the first click.
        const auto warned = std::ranges::find_if(dialogs.shown, [](const auto& shown) {
            return shown.kind == "warning" && shown.title == QStringLiteral("部分文件无法读取");
        });
        ASSERT_NE(warned, dialogs.shown.end()) << dialogs.summary().join(' ').toStdString();
        const QStringList lines = warned->text.split('\n');
        ASSERT_EQ(lines.size(), 2) << warned->text.toStdString();
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("手形指针: "))) << lines[1].toStdString();
        EXPECT_GT(lines[1].size(), QStringLiteral("手形指针: ").size() + 2) << "a reason follows";
        EXPECT_EQ(read_bytes(theme_folder("t") / "normal.cur"), read_bytes(replacement));
        // Everything that holds the user's data is still there; a pipe holds none.
        std::error_code unknown;
        const bool a_pipe = std::string_view(bad.what) == "a pipe";
        EXPECT_EQ(fs::exists(fs::symlink_status(hand, unknown)), !a_pipe) << "the bad file is still there";
    }
}

TEST_F(StudioBadInput, ABadFileChosenForARoleIsRefusedWithItsReason) {
    write_bytes(theme_folder("t") / "hand.cur", cursor_bytes(blue));
    for (const BadFile& bad : bad_files) {
        SCOPED_TRACE(bad.what);
        const fs::path chosen = root / "chosen" / bad.what;
        fs::remove_all(chosen.parent_path());
        fs::create_directories(chosen.parent_path());
        if (!bad.make(chosen, root / "elsewhere" / "outside.cur")) continue;
        dialogs.shown.clear();
        dialogs.chosen_paths = {quorvel::qstring_of(chosen)};
        std::vector<std::uint8_t> hand_after;
        int edits = -1;

        in_studio("t", theme_folder("t"), [&](StudioDialog& studio) {
            quorvel::testing::act_on_role(studio, OCR_HAND, "choose_file_button");
            hand_after = studio.model().role(OCR_HAND)->file->bytes;
            edits = studio.findChild<QListWidget*>("pending_edits")->count();
        });

        // A link to a good cursor is a good file wherever it points.
        const bool usable = std::string_view(bad.what) == "a link out of the theme";
        EXPECT_EQ(hand_after, usable ? cursor_bytes(blue) : read_bytes(theme_folder("t") / "hand.cur"));
        EXPECT_EQ(edits, usable ? 1 : 0);
        if (usable) continue;
        ASSERT_EQ(dialogs.summary(), (QStringList{QStringLiteral("open:选择光标文件"), QStringLiteral("warning:无法使用文件")}));
        const QStringList lines = dialogs.shown[1].text.split('\n');
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0], quorvel::qstring_of(chosen));
        EXPECT_FALSE(lines[1].isEmpty());
    }
}

}  // namespace
