// Which backend a Linux run gets: the X11 desktop when a display opens, the
// stand-in when none does or when QUORVEL_DESKTOP=simulated asks for it.

#include <gtest/gtest.h>

#include "platform/x11/desktop.h"
#include "tests/platform/x11/xvfb.h"

#include <cstdlib>

namespace quorvel::testing {
namespace {

struct Choice {
    const char* name;
    const char* variable;  // QUORVEL_DESKTOP, null for unset
    bool display_exists;
    bool desktop_expected;
};

class BackendChoiceTest : public ::testing::TestWithParam<Choice> {};

TEST_P(BackendChoiceTest, ChoosesTheDesktopOnlyWhenOneOpensAndIsNotDeclined) {
    Xvfb server;
    const Choice& choice = GetParam();
    if (choice.variable) {
        ::setenv("QUORVEL_DESKTOP", choice.variable, 1);
    } else {
        ::unsetenv("QUORVEL_DESKTOP");
    }
    // A display number no server has: the same as having no display at all.
    const auto backend = platform::open_desktop_backend(choice.display_exists ? server.name() : ":65000");
    EXPECT_EQ(backend != nullptr, choice.desktop_expected);
    EXPECT_EQ(dynamic_cast<platform::X11Desktop*>(backend.get()) != nullptr, choice.desktop_expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BackendChoiceTest,
                         ::testing::Values(Choice{"DisplayOpens", nullptr, true, true},
                                           Choice{"SimulatedAskedFor", "simulated", true, false},
                                           Choice{"OtherValueIgnored", "real", true, true},
                                           Choice{"NoDisplay", nullptr, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel::testing
