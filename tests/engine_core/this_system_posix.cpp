#include "tests/engine_core/this_system.h"

namespace quorvel::testing {

// The stand-in keeps a folder's read-only bit in its extended attribute.
bool folder_read_only_is_kept() { return true; }

std::uint32_t attributes_added_to_files() { return 0; }

}  // namespace quorvel::testing
