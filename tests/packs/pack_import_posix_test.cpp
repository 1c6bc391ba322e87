// Imports that fail or die midway leave no theme behind: a root that may not
// be written, a disk that fills up, a run killed while writing.

#include "engine/packs/pack_import.h"

#include "tests/packs/import_fixture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;
using packs::import_pack;

// A cursor file of 4286 bytes cannot grow past this.
constexpr rlim_t SMALL_FILE_LIMIT = 2048;

// The root loses its write permission. Root passes permission checks, so
// then the test acts as nobody, owning the folder.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const fs::path& folder) : folder_(folder) {
        if (::geteuid() == 0) {
            (void)::chown(folder.c_str(), NOBODY, NOBODY);
            as_nobody_ = ::seteuid(NOBODY) == 0;
        }
        fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    ~ReadOnlyFolder() {
        fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add);
        if (as_nobody_) (void)::seteuid(0);
    }

private:
    static constexpr uid_t NOBODY = 65534;
    fs::path folder_;
    bool as_nobody_ = false;
};

TEST(PackImportFailure, AnUnwritableRootGetsNothing) {
    TempFolder home;
    fs::create_directory(home / "themes");
    const auto pack = blue_pack();
    {
        ReadOnlyFolder read_only(home / "themes");
        const auto imported = import_pack(pack.source, pack.plan, home / "themes");
        ASSERT_FALSE(imported);
        EXPECT_TRUE(imported.error().access_denied) << imported.error().message;
        EXPECT_TRUE(imported.error().message.starts_with("无法写入光标主题文件夹 ")) << imported.error().message;
    }
    EXPECT_TRUE(entries_of(home / "themes").empty());
}

TEST(PackImportFailure, ADiskFullMidwayLeavesNothing) {
    TempFolder root;
    const auto pack = blue_pack();
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = SMALL_FILE_LIMIT;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const auto imported = import_pack(pack.source, pack.plan, root.path());
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous_handler);
    ASSERT_FALSE(imported);
    EXPECT_EQ(imported.error().code, EFBIG);
    EXPECT_TRUE(imported.error().message.starts_with("无法写入 ")) << imported.error().message;
    EXPECT_TRUE(entries_of(root.path()).empty());
}

// A run killed while writing leaves its part folder, which the next import
// removes; a folder of the user's that only has a part's name stays.
TEST(PackImportFailure, AKilledRunsPartGoesWithTheNextImport) {
    TempFolder root;
    fs::create_directories(root / "quorvel-part-users" / "theme");
    const auto pack = blue_pack();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The first cursor file past the limit kills the run, as SIGXFSZ does.
        rlimit small{SMALL_FILE_LIMIT, SMALL_FILE_LIMIT}, no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::signal(SIGXFSZ, SIG_DFL);
        (void)import_pack(pack.source, pack.plan, root.path());
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    ASSERT_GT(entries_of(root.path()).size(), 1u) << "the killed run left nothing to tidy";

    const auto imported = import_pack(pack.source, pack.plan, root.path());
    ASSERT_TRUE(imported) << imported.error().message;
    EXPECT_EQ(entries_of(root.path()), (std::set<std::string>{"Blue", "quorvel-part-users"}));
    EXPECT_EQ(entries_of(root / "quorvel-part-users"), std::set<std::string>{"theme"});
}

}  // namespace
}  // namespace quorvel::testing
