// A theme that cannot be written whole is not written at all: the theme that
// was in place stays as it was, no temporary folder is left behind, and the
// user's settings are not pointed anywhere new.

#include "tests/platform/x11/desktop_fixture.h"

#include "platform/x11/theme.h"

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;
using platform::x11::icons_folder;

// The icons folder loses its write permission. Root passes permission
// checks, so then the test acts as nobody, owning the home folder.
class ReadOnlyIcons {
public:
    explicit ReadOnlyIcons(const fs::path& home) {
        if (::geteuid() == 0) {
            for (const auto& entry : fs::recursive_directory_iterator(home)) (void)::lchown(entry.path().c_str(), NOBODY, NOBODY);
            (void)::lchown(home.c_str(), NOBODY, NOBODY);
            as_nobody_ = ::seteuid(NOBODY) == 0;
        }
        fs::permissions(icons_folder(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    ~ReadOnlyIcons() {
        fs::permissions(icons_folder(), fs::perms::owner_write, fs::perm_options::add);
        if (as_nobody_) (void)::seteuid(0);
    }

private:
    static constexpr uid_t NOBODY = 65534;
    bool as_nobody_ = false;
};

// The disk fills up in the middle of the theme: no file may grow past a few
// kilobytes, enough for index.theme but not for a cursor.
class FileSizeLimit {
public:
    explicit FileSizeLimit(const fs::path&) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = before_;
        small.rlim_cur = 2048;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previous_handler_);
    }

private:
    rlimit before_{};
    void (*previous_handler_)(int) = nullptr;
};

struct Obstacle {
    const char* name;
    std::function<std::shared_ptr<void>(const fs::path& home)> raise;
    int code;
};

class ThemeWriteFailureTest : public DesktopTest, public ::testing::WithParamInterface<Obstacle> {};

TEST_P(ThemeWriteFailureTest, LeavesTheThemeInPlaceWholeAndNothingHalfWritten) {
    auto scheme = desktop().open_cursor_scheme();
    ASSERT_TRUE(scheme);
    ASSERT_FALSE((*scheme)->set_string("Arrow", write_cur("arrow.cur", marked_image(32, {1, 2, 3, 255}), 0, 0).string()));
    ASSERT_FALSE(desktop().reload_system_cursors());
    const auto icons_before = snapshot(icons_folder());
    const auto default_before = snapshot(home() / ".icons");
    const PointerImage pointer_before = pointer_image();

    ASSERT_FALSE((*scheme)->set_string("Hand", write_cur("hand.cur", marked_image(32, {4, 5, 6, 255}), 0, 0).string()));
    {
        const auto obstacle = GetParam().raise(home());
        const auto failed = desktop().reload_system_cursors();
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->code, GetParam().code) << failed->message;
    }
    EXPECT_EQ(snapshot(icons_folder()), icons_before);
    EXPECT_EQ(snapshot(home() / ".icons"), default_before);
    EXPECT_EQ(pointer_image(), pointer_before);
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, ThemeWriteFailureTest,
    ::testing::Values(Obstacle{"UnwritableIconsFolder",
                               [](const fs::path& home) { return std::make_shared<ReadOnlyIcons>(home); }, EACCES},
                      Obstacle{"DiskFullMidWrite",
                               [](const fs::path& home) { return std::make_shared<FileSizeLimit>(home); }, EFBIG}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel::testing
