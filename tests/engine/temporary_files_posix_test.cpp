// The temporary files of an engine call that was killed: the next call
// removes them, but never those of a call still running, a user's file named
// like them, or the cursor files a theme left on purpose.

#include "engine/temporary_files.h"
#include "platform/files.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace quorvel;
using quorvel::testing::names_in;

TEST(TemporaryFiles, TheNextCallRemovesWhatAKilledCallLeftAndNothingElse) {
    quorvel::testing::TempFolder temp;
    quorvel::testing::FakePlatform fake;
    fake.temp = temp.path();
    platform::ScopedOverride override_{fake};

    const std::string users_file = std::string(platform::SCRATCH_PREFIX) + "Ab3xYz.cur";
    std::ofstream(temp / users_file) << "the user's";
    const auto theme_cursor = platform::create_temp_file(temp.path(), ".cur");
    ASSERT_TRUE(theme_cursor);
    const auto before = names_in(temp.path());

    // A call that made its files and stopped, as one does midway through a
    // long conversion.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TemporaryFiles files;
        const std::vector<std::uint8_t> frame{'f', 'r', 'a', 'm', 'e'};
        files.fill(files.create(".png"), frame);
        files.fill(files.create(".cur"), frame);
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status));
    const auto while_running = names_in(temp.path());
    ASSERT_EQ(while_running.size(), before.size() + 2);
    {
        TemporaryFiles running_beside;
        running_beside.create(".cur");
    }
    EXPECT_EQ(names_in(temp.path()), while_running) << "a running call's files stay";

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(names_in(temp.path()), while_running) << "a killed call leaves its files";
    {
        TemporaryFiles next;
        const auto made = next.create(".cur");
        std::vector<std::string> expected = before;
        expected.push_back(made.filename().string());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names_in(temp.path()), expected);
    }
    EXPECT_EQ(names_in(temp.path()), before);
}
