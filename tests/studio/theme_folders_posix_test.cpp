// The theme folders on a POSIX system: links and special files in a theme,
// the freedesktop trash, and a disk that fills up while a theme is saved.

#include "engine/studio/theme_model.h"
#include "engine/cursor_kinds.h"
#include "tests/studio/cursor_fixtures.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvel::studio {
namespace {

namespace fs = std::filesystem;
using testing::cur_of;
using testing::names_in;
using testing::TempFolder;

void write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const auto small_cur = cur_of({{32, 32, 1, 1}});

TEST(ThemeFoldersPosix, LinksAndSpecialFilesAreNoRoleFilesAndStayAsTheyWere) {
    TempFolder folder;
    const fs::path theme = folder / "themes" / "t";
    fs::create_directories(theme);
    write(folder / "outside.cur", small_cur);
    // The target is a sound cursor, so a refusal here is owed to the link itself and not to what
    // it leads to.
    fs::create_symlink(folder / "outside.cur", theme / "normal.cur");
    fs::create_symlink(folder / "nowhere.cur", theme / "hand.cur");
    ASSERT_EQ(::mkfifo((theme / "wait.cur").c_str(), 0600), 0);
    write(theme / "ibeam.cur", small_cur);
    RecordingSink sink;
    auto model = ThemeModel::load(theme, sink);  // a FIFO read would hang here
    ASSERT_TRUE(model.ok());
    for (const std::uint32_t role : {OCR_NORMAL, OCR_HAND, OCR_WAIT}) {
        EXPECT_FALSE(model->role(role)->file) << role;
        ASSERT_TRUE(model->role(role)->load_failure) << role;
        EXPECT_EQ(model->role(role)->load_failure->kind, FailureKind::unsupported) << model->role(role)->load_failure->text;
    }
    // An edit to the one regular role file gives the save something to write; the links then have
    // to be carried into the saved folder as links, not as copies of their targets.
    ASSERT_TRUE(model->set_hot_spot(OCR_IBEAM, {5, 5}).ok());
    ASSERT_TRUE(model->save(sink).ok());
    EXPECT_TRUE(fs::is_symlink(theme / "normal.cur"));
    EXPECT_EQ(fs::read_symlink(theme / "hand.cur"), folder / "nowhere.cur");
    EXPECT_EQ(read(folder / "outside.cur"), small_cur);  // what the link leads to is untouched
    // A pipe has no place in a theme: it is not made again.
    EXPECT_EQ(names_in(theme), (std::vector<std::string>{"hand.cur", "ibeam.cur", "normal.cur"}));
}

TEST(ThemeFoldersPosix, AFileLargerThanAnyCursorIsRefusedBeforeItIsRead) {
    TempFolder folder;
    const fs::path theme = folder / "t";
    fs::create_directories(theme);
    // Sparse: a file of a gigabyte that takes no room on the disk.
    write(theme / "normal.cur", {});
    fs::resize_file(theme / "normal.cur", std::uintmax_t{1} << 30);
    RecordingSink sink;
    auto model = ThemeModel::load(theme, sink);
    ASSERT_TRUE(model.ok());
    ASSERT_TRUE(model->role(OCR_NORMAL)->load_failure);
    // The kind tells a refusal by size from one by content, as bytes that are no cursor give
    // `damaged`.
    EXPECT_EQ(model->role(OCR_NORMAL)->load_failure->kind, FailureKind::too_large);
}

TEST(ThemeFoldersPosix, ACopySavedUnderAnotherNameSharesNoFileWithTheFirst) {
    TempFolder folder;
    const fs::path theme = folder / "t";
    fs::create_directories(theme);
    write(theme / "normal.cur", small_cur);
    write(theme / "notes.txt", {'n'});
    RecordingSink sink;
    auto model = ThemeModel::load(theme, sink);
    ASSERT_TRUE(model.ok());
    ASSERT_TRUE(model->save_as(folder.path(), "copy", sink).ok());
    for (const char* name : {"normal.cur", "notes.txt"}) {
        // A hard link made in place of a copy would count 2 at both names, and a write into one
        // theme's file would then change the other's.
        EXPECT_EQ(fs::hard_link_count(folder / "copy" / name), 1u) << name;
        EXPECT_EQ(fs::hard_link_count(theme / name), 1u) << name;
    }
}

// Points XDG_DATA_HOME into the temporary folder, so deleting a theme fills a trash of the test's
// own and not the user's. The variable belongs to the whole process, hence it is put back after
// each test, failed ones included.
class Wastebasket : public ::testing::Test {
protected:
    void SetUp() override {
        const char* before = std::getenv("XDG_DATA_HOME");
        // Copied into a string, since the setenv below may invalidate the pointer getenv gave.
        // Unset and empty are kept apart, so TearDown restores either as it was.
        saved_ = before ? std::optional<std::string>(before) : std::nullopt;
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    }
    void TearDown() override {
        if (saved_) ::setenv("XDG_DATA_HOME", saved_->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
    }

    TempFolder folder;
    std::optional<std::string> saved_;
};

TEST_F(Wastebasket, ADeletedThemeGoesToTheTrashWithWhereItCameFrom) {
    const fs::path root = folder / "Cursor Themes";
    // The second round deletes a folder of the same name while the first still lies in the trash,
    // which forces a new name there, `主题 1.2`.
    for (int round = 1; round <= 2; ++round) {
        fs::create_directories(root / "主题 1");
        write(root / "主题 1" / "normal.cur", small_cur);
        ASSERT_TRUE(delete_theme_folder(root / "主题 1").ok());
        EXPECT_FALSE(fs::exists(root / "主题 1"));
    }
    const fs::path trash = folder / "data" / "Trash";
    EXPECT_EQ(names_in(trash / "files"), (std::vector<std::string>{"主题 1", "主题 1.2"}));
    EXPECT_EQ(read(trash / "files" / "主题 1.2" / "normal.cur"), small_cur);
    const auto info = read(trash / "info" / "主题 1.2.trashinfo");
    const std::string text(info.begin(), info.end());
    // The expected path is the place the theme had, not its name in the trash: `主题 1`, without the
    // `.2`. Slashes stay, a space becomes %20 and a Chinese character its UTF-8 bytes, 主 giving
    // %E4%B8%BB. Just the first space of the root is replaced, so the temporary folder's own path
    // must hold none, nor anything else to encode.
    const std::string path = "Path=" + std::string(fs::absolute(root).string()).replace(fs::absolute(root).string().find(' '), 1, "%20") +
                             "/%E4%B8%BB%E9%A2%98%201\n";
    EXPECT_TRUE(text.starts_with("[Trash Info]\n" + path + "DeletionDate=")) << text;
    // The time itself varies, so its length is checked: 19 characters and a newline, with nothing
    // after them.
    EXPECT_EQ(text.size(), std::string("[Trash Info]\n").size() + path.size() + std::string("DeletionDate=2027-01-03T16:00:00\n").size());
}

// A fresh home has no ~/.local/share; the trash and its parents are made.
TEST_F(Wastebasket, IsMadeWithItsParentsWhereTheDataFolderIsMissing) {
    const char* home = std::getenv("HOME");
    const std::string saved_home = home ? home : "";
    const struct {
        const char* data_home;  // nothing: XDG_DATA_HOME unset, HOME's rule
        fs::path trash;
    } cases[] = {
        {nullptr, folder / "home" / ".local" / "share" / "Trash"},
        {"deep/a/b", folder / "deep" / "a" / "b" / "Trash"},
    };
    for (const auto& each : cases) {
        fs::create_directories(folder / "home");
        if (each.data_home) ::setenv("XDG_DATA_HOME", (folder / each.data_home).c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
        ::setenv("HOME", (folder / "home").c_str(), 1);
        const fs::path theme = folder / "themes" / "t";
        fs::create_directories(theme);
        const auto moved = delete_theme_folder(theme);
        // HOME is put back before the first assertion, because ASSERT leaves the test at once and
        // TearDown restores XDG_DATA_HOME alone.
        saved_home.empty() ? ::unsetenv("HOME") : ::setenv("HOME", saved_home.c_str(), 1);
        ASSERT_TRUE(moved.ok()) << each.trash << ": " << moved.failure().text;
        EXPECT_FALSE(fs::exists(theme));
        EXPECT_TRUE(fs::is_directory(each.trash / "files" / "t")) << each.trash;
        EXPECT_TRUE(fs::is_regular_file(each.trash / "info" / "t.trashinfo")) << each.trash;
    }
}

// A relative XDG_DATA_HOME does not count as a place, and with HOME gone too there is nowhere for
// a trash. The delete has to refuse and leave the folder; it must not fall back to removing it.
TEST_F(Wastebasket, WithoutOneNothingIsDeletedUntilAskedForGood) {
    ::setenv("XDG_DATA_HOME", "relative/is/no/place", 1);
    const char* home = std::getenv("HOME");
    const std::string saved_home = home ? home : "";
    ::unsetenv("HOME");
    const fs::path theme = folder / "t";
    fs::create_directories(theme);
    const auto refused = delete_theme_folder(theme);
    if (!saved_home.empty()) ::setenv("HOME", saved_home.c_str(), 1);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.failure().kind, FailureKind::unsupported);
    EXPECT_TRUE(fs::exists(theme));
    ASSERT_TRUE(delete_theme_folder_for_good(theme).ok());
    EXPECT_FALSE(fs::exists(theme));
}

// The flush hands the text to the kernel while its answer can still be looked at; at closing, a
// rejected id map would go unseen. The short text leaves the buffer in one write, as the id maps
// demand.
bool write_text(const char* path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out.flush());
}

// A mount namespace of this process's own: root's straight away, anyone
// else's inside a user namespace where they are root.
bool own_mount_namespace() {
    if (::unshare(CLONE_NEWNS) == 0) return true;
    // Read before the unshare: inside a new user namespace the ids show as unmapped until the maps
    // are written.
    const std::string uid = std::to_string(::getuid()), gid = std::to_string(::getgid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    // Without privileges the kernel takes a gid_map only after setgroups is denied, so that comes
    // first. For user 1000 the map reads `0 1000 1`: id 0 inside is 1000 outside, for a range of
    // one id.
    return write_text("/proc/self/setgroups", "deny") && write_text("/proc/self/uid_map", "0 " + uid + " 1") &&
           write_text("/proc/self/gid_map", "0 " + gid + " 1");
}

// Runs `work` in a child with a private 256 KiB file system mounted on
// `mount_point`, as a disk that fills up; the child's exit status, or -1
// when this system lets no process mount one.
int on_small_disk(const fs::path& mount_point, int (*work)(const fs::path&)) {
    // The fork keeps the unshare and the mounts out of the test process, and the small disk goes
    // away with the child's namespace. The child leaves by _exit, so it neither returns into the
    // test runner nor flushes output buffered before the fork.
    const pid_t child = ::fork();
    if (child == 0) {
        if (!own_mount_namespace()) ::_exit(100);
        // Where mounts are shared, the new one would spread to the system's own namespace; private
        // stops that.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(100);
        if (::mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=256k") != 0) ::_exit(100);
        try {
            ::_exit(work(mount_point));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            ::_exit(98);
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // 99 stands for a child ended by a signal and 98 for an exception, so `work` must keep its own
    // results clear of 98 to 100.
    if (!WIFEXITED(status)) return 99;
    return WEXITSTATUS(status) == 100 ? -1 : WEXITSTATUS(status);
}

// A theme of one small file, then a role too big for what is left: the save
// fails as a full disk, the folder keeps its file and nothing is left over.
int save_onto_a_full_disk(const fs::path& disk) {
    // Runs in the child, where a failed gtest assertion would not reach the parent, so each check
    // has an exit status of its own.
    const fs::path theme = disk / "t";
    fs::create_directory(theme);
    write(theme / "normal.cur", small_cur);
    RecordingSink sink;
    auto model = ThemeModel::load(theme, sink);
    if (!model) {
        std::fprintf(stderr, "%s\n", model.failure().text.c_str());
        return 1;
    }
    // About 300 KB of bitmap: more than the disk holds.
    if (!model->set_role(OCR_HAND, cur_of({{200, 200, 1, 1}, {255, 255, 1, 1}, {250, 250, 0, 0}})).ok()) return 2;
    const auto saved = model->save(sink);
    if (saved.ok()) return 3;
    if (saved.failure().kind != FailureKind::no_space) return 4;
    // A build folder left beside the theme would show here as a second name.
    if (names_in(disk) != std::vector<std::string>{"t"}) return 5;
    if (names_in(theme) != std::vector<std::string>{"normal.cur"} || read(theme / "normal.cur") != small_cur) return 6;
    // The edit still counts as unsaved after the failure; it is not lost from the model.
    if (!model->modified()) return 7;
    return 0;
}

TEST(ThemeFoldersPosix, AFullDiskWhileSavingLeavesTheThemeAsItWasAndNothingHalfWritten) {
    TempFolder folder;
    fs::create_directory(folder / "disk");
    const int result = on_small_disk(folder / "disk", save_onto_a_full_disk);
    if (result < 0) GTEST_SKIP() << "no private mount for a small file system here";
    EXPECT_EQ(result, 0) << "step " << result << " of save_onto_a_full_disk failed";
}

}  // namespace
}  // namespace quorvel::studio
