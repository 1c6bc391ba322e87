#pragma once

// What the system under the tests does differently, named where it differs.

#include <cstdint>

namespace quorvel::testing {

// Whether a folder keeps the read-only attribute once set. Windows does; Wine
// stores no read-only bit for folders, so it reads back clear there.
bool folder_read_only_is_kept();

// Attribute bits a file reads back with beyond those set. None on Windows;
// Wine reports every file as archive (0x20), whatever was set.
std::uint32_t attributes_added_to_files();

}  // namespace quorvel::testing
