#include "app/main_window.h"
#include "engine/diagnostics.h"
#include "tests/support/fake_platform.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <fstream>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using quorvel::DiagnosticCapture;
using quorvel::testing::FakePlatform;
using quorvel::testing::ScriptedDialogs;
using quorvel::testing::TempFolder;

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// sysfs refuses new entries even for root, so it stands for a folder the
// program may not write, whoever runs the tests.
const fs::path unwritable = "/sys/quorvel-no-write";

struct Places {
    TempFolder root;
    FakePlatform os;
    quorvel::platform::ScopedOverride use{os};

    Places() {
        fs::create_directories(root / "app");
        fs::create_directories(root / "temp");
        fs::create_directories(root / "home");
        os.executable = root / "app" / "quorvel";
        os.temp = root / "temp";
        os.home = root / "home";
    }
};

struct Chosen {
    QString work_dir;
    std::vector<std::string> lines;
};

// Builds the main window, whose constructor chooses the work directory.
Chosen choose(Places&) {
    DiagnosticCapture capture;
    const QuorvelGUI window;
    return {window.work_dir, lines_of(capture.text())};
}

std::vector<std::string> subfolder_lines(const fs::path& work_dir) {
    std::vector<std::string> lines;
    for (const char* name : {"Cursors", "Images", "Output"})
        lines.push_back("成功创建子目录: " + (work_dir / name).string());
    return lines;
}

}  // namespace

TEST(WorkDirectory, WritableApplicationDirectoryIsChosen) {
    Places places;
    const auto chosen = choose(places);
    const fs::path expected = places.root / "app" / "Quorvel";
    EXPECT_EQ(chosen.work_dir.toStdString(), expected.string());
    std::vector<std::string> lines{"成功创建工作目录: " + expected.string()};
    for (const auto& line : subfolder_lines(expected)) lines.push_back(line);
    EXPECT_EQ(chosen.lines, lines);
    EXPECT_TRUE(fs::is_directory(expected / "Output"));
    EXPECT_FALSE(fs::exists(expected / "test_write.txt"));
}

TEST(WorkDirectory, UnwritableApplicationDirectoryFallsToTheTemporaryFolder) {
    Places places;
    places.os.executable = unwritable / "quorvel";
    const auto chosen = choose(places);
    const fs::path expected = places.root / "temp" / "Quorvel";
    ASSERT_EQ(chosen.lines.size(), 5u);
    EXPECT_EQ(chosen.lines[0].rfind("尝试创建目录 " + (unwritable / "Quorvel").string() + " 失败: ", 0), 0u)
        << chosen.lines[0];
    EXPECT_EQ(chosen.lines[1], "成功创建工作目录: " + expected.string());
    EXPECT_EQ(chosen.work_dir.toStdString(), expected.string());
}

TEST(WorkDirectory, AFileNamedQuorvelFailsItsCandidate) {
    Places places;
    std::ofstream(places.root / "app" / "Quorvel") << "not a folder";
    const auto chosen = choose(places);
    EXPECT_EQ(chosen.lines[0].rfind("尝试创建目录 " + (places.root / "app" / "Quorvel").string() + " 失败: ", 0), 0u);
    EXPECT_EQ(chosen.work_dir.toStdString(), (places.root / "temp" / "Quorvel").string());
}

TEST(WorkDirectory, AllCandidatesFailingUsesTheTemporaryFolderItself) {
    Places places;
    places.os.executable = unwritable / "quorvel";
    std::ofstream(places.root / "temp" / "Quorvel") << "in the way";
    places.os.home = unwritable / "home";
    const auto chosen = choose(places);
    const fs::path temp = places.root / "temp";
    ASSERT_EQ(chosen.lines.size(), 7u);
    EXPECT_EQ(chosen.lines[3], "使用临时目录作为工作目录: " + temp.string());
    EXPECT_EQ(std::vector<std::string>(chosen.lines.begin() + 4, chosen.lines.end()), subfolder_lines(temp));
    EXPECT_TRUE(fs::is_directory(temp / "Cursors"));
    EXPECT_EQ(chosen.work_dir.toStdString(), temp.string());
}

TEST(WorkDirectory, ExistingSubfoldersAreStillReportedInOrder) {
    Places places;
    const fs::path work = places.root / "app" / "Quorvel";
    fs::create_directories(work / "Output");
    fs::create_directories(work / "Cursors");
    const auto chosen = choose(places);
    EXPECT_EQ(std::vector<std::string>(chosen.lines.begin() + 1, chosen.lines.end()), subfolder_lines(work));
}

TEST(WorkDirectory, ASubfolderThatCannotBeMadeIsReportedAndTheRestGoOn) {
    Places places;
    const fs::path work = places.root / "app" / "Quorvel";
    fs::create_directories(work);
    std::ofstream(work / "Images") << "a file where the folder should be";
    const auto chosen = choose(places);
    ASSERT_EQ(chosen.lines.size(), 4u);
    EXPECT_EQ(chosen.lines[1], "成功创建子目录: " + (work / "Cursors").string());
    EXPECT_EQ(chosen.lines[2].rfind("创建子目录 " + (work / "Images").string() + " 失败: ", 0), 0u) << chosen.lines[2];
    EXPECT_EQ(chosen.lines[3], "成功创建子目录: " + (work / "Output").string());
}

// Where every user shares the temporary folder (Linux), it is never the
// work directory, nor is an installed package's folder: the home folder's
// Quorvel is, and the home folder itself the last resort.
TEST(WorkDirectory, ASharedTemporaryFolderAndAnInstalledPackagesFolderArePassedOver) {
    struct Case {
        const char* name;
        bool installed;
        bool home_writable;
        // The first lines, each the start of the line around a path under the
        // test's folder or under a folder the program may not write.
        struct Line {
            const char* before;
            bool under_unwritable;
            const char* path;
            const char* after;
        };
        std::vector<Line> first_lines;
    };
    const Case cases[] = {
        {"a program folder of its own", false, true,
         {{"尝试创建目录 ", true, "Quorvel", " 失败: "}, {"成功创建工作目录: ", false, "home/Quorvel", ""}}},
        {"installed", true, true, {{"成功创建工作目录: ", false, "home/Quorvel", ""}}},
        {"no home to write", true, false,
         {{"尝试创建目录 ", true, "home/Quorvel", " 失败: "}, {"使用主目录作为工作目录: ", true, "home", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Places places;
        places.os.temp_shared = true;
        if (c.installed) {
#ifndef QUORVEL_INSTALLED_DATA
            continue;  // Windows ships everything in the program's folder.
#else
            places.os.executable = places.root / "bin" / "quorvel";
            fs::create_directories((places.root / "bin" / QUORVEL_INSTALLED_DATA).lexically_normal());
#endif
        } else {
            places.os.executable = unwritable / "quorvel";
        }
        if (!c.home_writable) places.os.home = unwritable / "home";
        const auto chosen = choose(places);
        ASSERT_GE(chosen.lines.size(), c.first_lines.size());
        for (std::size_t i = 0; i < c.first_lines.size(); ++i) {
            const auto& line = c.first_lines[i];
            const fs::path under = line.under_unwritable ? unwritable : places.root.path();
            const std::string expected =
                line.before + (under / fs::path(line.path).make_preferred()).string() + line.after;
            EXPECT_EQ(chosen.lines[i].rfind(expected, 0), 0u) << chosen.lines[i];
        }
        EXPECT_FALSE(fs::exists(places.root / "temp" / "Quorvel"));
        EXPECT_FALSE(fs::exists(places.root / "share" / "quorvel" / "Quorvel"));
    }
}

#ifndef _WIN32
// A folder, or a link, that another user made first in the work directory's
// place would hand them what is saved there: it is passed over. The user's
// own link to a folder of their own is theirs to make. (Windows looks only at
// the user's own places, whose owner may be the Administrators group.)
TEST(WorkDirectory, AFolderOrLinkOfAnotherUserIsPassedOver) {
    const uid_t someone_else = 65534;
    enum class Place { folder, link_to_mine, link_to_theirs };
    const struct {
        const char* name;
        Place place;
        bool link_theirs;
        bool used;
    } cases[] = {
        {"another user's folder", Place::folder, false, false},
        {"another user's link to a folder of mine", Place::link_to_mine, true, false},
        {"my link to another user's folder", Place::link_to_theirs, false, false},
        {"my link to a folder of mine", Place::link_to_mine, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Places places;
        const fs::path work = places.root / "app" / "Quorvel";
        const fs::path target = places.root / "elsewhere";
        fs::create_directories(c.place == Place::folder ? work : target);
        const fs::path theirs = c.place == Place::folder ? work : target;
        if (c.place != Place::folder) fs::create_directory_symlink(target, work);
        if (c.place != Place::link_to_mine && ::chown(theirs.c_str(), someone_else, someone_else) != 0) {
            GTEST_SKIP() << "only root can give a folder to another user";
        }
        if (c.link_theirs && ::lchown(work.c_str(), someone_else, someone_else) != 0) {
            GTEST_SKIP() << "only root can give a link to another user";
        }
        const auto chosen = choose(places);
        if (c.used) {
            EXPECT_EQ(chosen.work_dir.toStdString(), work.string());
        } else {
            ASSERT_FALSE(chosen.lines.empty());
            EXPECT_EQ(chosen.lines[0].rfind("尝试创建目录 " + work.string() + " 失败: owned by another user", 0), 0u)
                << chosen.lines[0];
            EXPECT_EQ(chosen.work_dir.toStdString(), (places.root / "temp" / "Quorvel").string());
            EXPECT_FALSE(fs::exists(work / "Output"));
        }
    }
}

#endif

TEST(OpenWorkDirectory, OpensTheFolderOrWarnsWhenItVanished) {
    Places places;
    ScriptedDialogs dialogs;
    quorvel::ScopedDialogs use_dialogs(dialogs);
    QuorvelGUI window;
    const fs::path work = places.root / "app" / "Quorvel";

    window.open_work_directory();
    EXPECT_EQ(places.os.calls, std::vector<std::string>{"open_folder " + work.string()});
    EXPECT_TRUE(dialogs.shown.empty());

    fs::remove_all(work);
    window.open_work_directory();
    EXPECT_EQ(places.os.calls.size(), 1u);
    ASSERT_EQ(dialogs.summary(), QStringList{"warning:错误"});
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("工作文件夹不存在！"));
    EXPECT_EQ(dialogs.shown[0].parent, &window);
}

TEST(Restart, AnythingButYesChangesNothing) {
    Places places;
    ScriptedDialogs dialogs;
    quorvel::ScopedDialogs use_dialogs(dialogs);
    QuorvelGUI window;
    window.show();

    window.restart_application();
    ASSERT_EQ(dialogs.summary(), QStringList{"question:确认重启"});
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("确定要重启应用程序吗？"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(places.os.calls.empty());
}

// The test programs run with "-style fusion", which Qt takes; the test
// framework's own options stand for a pack the run was opened with.
TEST(Restart, YesClosesTheWindowAndStartsTheProgramOnceWithQtsOptionsAlone) {
    Places places;
    ScriptedDialogs dialogs;
    dialogs.answers.push_back(QMessageBox::Yes);
    quorvel::ScopedDialogs use_dialogs(dialogs);
    QuorvelGUI window;
    window.show();

    window.restart_application();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(places.os.calls, std::vector<std::string>{"replace_process " + places.os.executable.string()});
    const std::vector<std::string> expected{places.os.executable.string(), "-style", "fusion"};
    EXPECT_EQ(places.os.replaced_arguments, expected);
}
