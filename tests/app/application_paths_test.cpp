#include "app/application_paths.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temp_folder.h"

#include <QUrl>
#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using quorvel::testing::FakePlatform;
using quorvel::testing::TempFolder;

namespace {

enum class Share { absent, folder, file };

struct Case {
    const char* name;
    Share share;
    bool uses_share;
};

}  // namespace

// A program in <prefix>/bin finds the shipped resources in
// <prefix>/share/quorvel when it is installed there, and beside itself
// otherwise (a build tree, a copied folder, every Windows layout).
TEST(ApplicationDirectory, IsTheInstalledDataFolderOnlyWhereOneIsThere) {
#ifdef QUORVEL_INSTALLED_DATA
    const bool installed_layout = true;
    const fs::path data = QUORVEL_INSTALLED_DATA;
#else
    // Where an installed data folder would be: the program must not look there.
    const bool installed_layout = false;
    const fs::path data = "../share/quorvel";
#endif
    const Case cases[] = {
        {"beside the program", Share::absent, false},
        {"installed", Share::folder, installed_layout},
        {"a file in the data folder's place", Share::file, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder root;
        FakePlatform os;
        quorvel::platform::ScopedOverride use{os};
        os.executable = root / "bin" / "quorvel";
        const fs::path installed = (root / "bin" / data).lexically_normal();
        fs::create_directories(root / "bin");
        fs::create_directories(installed.parent_path());
        if (c.share == Share::folder) fs::create_directories(installed);
        if (c.share == Share::file) std::ofstream(installed) << "not a folder";

        const fs::path expected = c.uses_share ? installed : root / "bin";
        EXPECT_EQ(quorvel::application_directory(), expected);
        EXPECT_EQ(quorvel::application_icon_path(), expected / "Quorvel" / "ICOFiles" / "Quorvel.ico");
    }
}

// Every name the system can give survives the window's text and a file
// manager's URL unchanged, and a name that is text shows as that text.
TEST(PathText, EveryNameRoundTripsThroughTheWindowsTextAndAUrl) {
    using Native = fs::path::string_type;
    struct Name {
        const char* name;
        Native native;
        // What the window shows; empty where a name is no text.
        QString shown;
    };
#ifdef _WIN32
    const Name names[] = {
        {"Chinese", L"C:\\光标\\指针 1.cur", QStringLiteral("C:\\光标\\指针 1.cur")},
        {"a name with a percent sign and a hash", L"C:\\100% #1.cur", QStringLiteral("C:\\100% #1.cur")},
    };
#else
    const Name names[] = {
        {"Chinese", "/home/u/光标/指针 1.cur", QStringLiteral("/home/u/光标/指针 1.cur")},
        {"a character beyond the BMP whose low half is a kept byte's",
         "/home/u/\xf0\x90\x82\x80.cur", QString::fromUtf8("/home/u/\xf0\x90\x82\x80.cur")},
        {"Latin-1 bytes", "/home/u/caf\xe9/\xff\xfe.cur", {}},
        {"a sequence cut short", "/home/u/\xe5\x85.cur", {}},
        {"an encoded surrogate", "/home/u/\xed\xb2\x80.cur", {}},
        {"an overlong slash", "/home/u/\xc0\xaf.cur", {}},
        {"a name with a percent sign and a hash", "/home/u/100% #1?.cur", QStringLiteral("/home/u/100% #1?.cur")},
    };
#endif
    for (const Name& n : names) {
        SCOPED_TRACE(n.name);
        const fs::path path(n.native);
        const QString text = quorvel::qstring_of(path);
        EXPECT_EQ(quorvel::path_of(text).native(), n.native);
        // A URL's separators are slashes; on Windows the same name.
        EXPECT_EQ(quorvel::path_of(quorvel::url_of(path)).make_preferred().native(), n.native);
        if (!n.shown.isEmpty()) {
            EXPECT_EQ(text, n.shown);
        }
    }
}
