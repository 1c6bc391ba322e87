#pragma once

// What a program started now on the test display gets for a cursor name:
// the test helper cursor_client, run with the test's environment minus every
// XCURSOR_ variable (as on a desktop that sets none), plus `extra`.

#include "tests/platform/x11/desktop_fixture.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::testing {

// The first image, at the theme and size the display gives the client;
// nothing when the client finds no such cursor in its theme.
std::optional<PointerImage> fresh_client_cursor(const std::string& name,
                                                const std::vector<std::pair<std::string, std::string>>& extra = {});

struct ClientImage {
    PointerImage image;
    unsigned delay_ms = 0;
};

// Every image the client loads for `name` from `theme` at `size`, as an
// animation plays them; empty when it finds no such cursor.
std::vector<ClientImage> fresh_client_images(const std::string& name, const std::string& theme, int size);

}  // namespace quorvel::testing
