#pragma once

#include <string_view>

namespace quorvel {

// Writes one progress or error line to the diagnostic stream: the process's
// standard output as it is at this moment (a capture may have redirected it).
void diagnostic(std::string_view line);

}  // namespace quorvel
