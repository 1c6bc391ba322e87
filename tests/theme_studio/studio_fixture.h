#pragma once

// What the studio tests share: the theme tests' window and folders, and
// small cursor files made on the spot.

#include "tests/support/modal_driver.h"
#include "tests/themes/theme_fixture.h"
#include "theme_studio/studio_dialog.h"

#include <QColor>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quorvel::testing {

// A cursor file of one colour at each of `sides`, the hot spot given in
// pixels of the first side.
std::vector<std::uint8_t> cursor_bytes(QColor colour, std::vector<int> sides = {32}, std::uint16_t hot_x = 0,
                                       std::uint16_t hot_y = 0);
// An animated cursor of one frame per colour, each 32 pixels, with `rates`
// in jiffies.
std::vector<std::uint8_t> animation_bytes(const std::vector<QColor>& frames, const std::vector<std::uint32_t>& rates);

// Chooses `role` by a click on its tile, then clicks the role action named
// `button` ("choose_file_button", "from_image_button", ...).
void act_on_role(theme_studio::StudioDialog& studio, std::uint32_t role, const char* button);

std::filesystem::path write_bytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> read_bytes(const std::filesystem::path& file);

// The theme tests' window and folders, with the studio opened on them.
class StudioTest : public ThemeTest {
protected:
    using Look = std::function<void(theme_studio::StudioDialog&)>;
    // Opens the studio on the theme `name` in `folder` (a new theme when the
    // name is empty), hands it to `look` and, unless `look` closed it,
    // closes it without asking; `nested` handle, in turn, the dialogs `look`
    // opens on the way. The name it was saved under.
    std::string in_studio(const std::string& name, const std::filesystem::path& folder, const Look& look,
                          const std::vector<ModalDriver::Step>& nested = {});

    std::filesystem::path theme_folder(const std::string& name) const { return user_root / name; }
};

}  // namespace quorvel::testing
