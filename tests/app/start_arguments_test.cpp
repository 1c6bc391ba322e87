#include "app/start_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using quorvel::sort_start_arguments;
using quorvel::StartArguments;

namespace {

using Texts = std::vector<std::string>;

struct Case {
    const char* name;
    Texts given;
    // Indices into `given` of the entries the QApplication left, 0 first.
    std::vector<std::size_t> left;
    // The system's list; empty stands for one that lines up with `given`.
    Texts system;
    Texts qt_options;
    Texts own;
};

}  // namespace

// Qt's options go to every new run, the program's own arguments (a pack to
// open) stay with this one; told apart by entry, never by text.
TEST(StartArguments, QtsOptionsAreToldFromTheProgramsOwnByEntry) {
    const Case cases[] = {
        {"a pack after Qt's style", {"quorvel", "-style", "fusion", "/packs/neon.zip"}, {0, 3}, {},
         {"-style", "fusion"}, {"/packs/neon.zip"}},
        {"a pack named like the option's value", {"quorvel", "-style", "fusion", "fusion"}, {0, 3}, {},
         {"-style", "fusion"}, {"fusion"}},
        {"the pack before Qt's option", {"quorvel", "fusion", "-style", "fusion"}, {0, 1}, {},
         {"-style", "fusion"}, {"fusion"}},
        {"nothing but the program", {"quorvel"}, {0}, {}, {}, {}},
        {"the system's texts where they line up", {"quorvel", "-platform", "xcb", "C:\\?.zip"}, {0, 3},
         {"quorvel", "-platform", "xcb", "C:\\\xe5\x85\x89.zip"}, {"-platform", "xcb"}, {"C:\\\xe5\x85\x89.zip"}},
        {"main's texts where they do not", {"quorvel", "-style", "fusion", "neon.zip"}, {0, 3},
         {"quorvel", "--gtest_brief=1", "-style", "fusion", "neon.zip"}, {"-style", "fusion"}, {"neon.zip"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texts storage = c.given;
        std::vector<char*> before;
        for (auto& text : storage) before.push_back(text.data());
        std::vector<char*> after;
        for (std::size_t index : c.left) after.push_back(before[index]);
        const Texts system = c.system.empty() ? c.given : c.system;

        const StartArguments sorted =
            sort_start_arguments(before, static_cast<int>(after.size()), after.data(), system);
        EXPECT_EQ(sorted.qt_options, c.qt_options);
        EXPECT_EQ(sorted.own, c.own);
    }
}
