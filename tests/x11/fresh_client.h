#pragma once

// What a program started now on the test display gets for a cursor name:
// the test helper cursor_client, run with the test's environment minus every
// XCURSOR_ variable (as on a desktop that sets none), plus `extra`.

#include "tests/x11/desktop_fixture.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::testing {

// Nothing when the client finds no such cursor in its theme.
std::optional<PointerImage> fresh_client_cursor(const std::string& name,
                                                const std::vector<std::pair<std::string, std::string>>& extra = {});

}  // namespace quorvel::testing
