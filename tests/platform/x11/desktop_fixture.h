#pragma once

// A test desktop: a virtual X server, a home folder of the test's own with
// every XDG place inside it, the red glass cursor theme as the user's, and a
// client window whose pointer is the theme's left_ptr, loaded by name the way
// toolkits load it. The X11 backend on that display replaces the platform.

// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "formats/rgba_image.h"
#include "platform/platform.h"
#include "tests/support/temp_folder.h"
#include "tests/platform/x11/xvfb.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quorvel::testing {

// The variables by which programs find the session's compositor, manager and
// bus; a test desktop sets those it has itself.
inline constexpr const char* SESSION_VARIABLES[] = {"DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "SWAYSOCK", "I3SOCK",
                                                    "HYPRLAND_INSTANCE_SIGNATURE"};

// What XFixes says the pointer shows.
struct PointerImage {
    int width = 0;
    int height = 0;
    int hot_x = 0;
    int hot_y = 0;
    std::vector<std::uint32_t> argb;  // premultiplied
    std::string name;
    friend bool operator==(const PointerImage&, const PointerImage&) = default;
};

// The premultiplied ARGB pixels X shows for an engine image.
std::vector<std::uint32_t> x_pixels(const RgbaImage& image);

// A square image of one colour with a mark in its top-left pixel, so
// orientation shows in a comparison.
RgbaImage marked_image(int size, Rgba colour);

// A settings file's whole text ("" when it is missing), and a file written
// with its folders, as a user's own settings would be.
std::string text_of(const std::filesystem::path& file);
void write_text(const std::filesystem::path& file, const std::string& text);

// Every path under `folder` with the content of each file.
std::set<std::pair<std::string, std::string>> snapshot(const std::filesystem::path& folder);

// A cursor file of several sizes as Windows themes ship them: ICO images
// with the type of a cursor, image i with its hot spot at (i + 1, i + 2).
std::vector<std::uint8_t> multi_size_cur(const std::vector<RgbaImage>& images);

class DesktopTest : public ::testing::Test {
protected:
    explicit DesktopTest(const std::string& screen = "320x240x24") : server_(screen) {}
    void SetUp() override;
    void TearDown() override;

    PointerImage pointer_image();
    // Writes an engine CUR file of `image` under `name` in the test folder.
    std::filesystem::path write_cur(const std::string& name, const RgbaImage& image, int hot_x, int hot_y);
    std::filesystem::path write_file(const std::string& name, const std::vector<std::uint8_t>& bytes);
    // The backend on the test display (the platform while the test runs).
    platform::Platform& desktop() { return *desktop_; }
    std::filesystem::path home() const { return home_.path(); }

    Xvfb server_;
    Display* client_ = nullptr;
    unsigned long window_ = 0;

private:
    TempFolder home_;
    std::unique_ptr<platform::Platform> desktop_;
    std::unique_ptr<platform::ScopedOverride> override_;
};

}  // namespace quorvel::testing
