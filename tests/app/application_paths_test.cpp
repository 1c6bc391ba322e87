#include "app/application_paths.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temp_folder.h"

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
