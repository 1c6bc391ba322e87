#pragma once

// What the system under the tests does differently, named where it differs.

namespace quorvel::testing {

// Whether a folder keeps the read-only attribute once set. Windows does; Wine
// stores no read-only bit for folders, so it reads back clear there.
bool folder_read_only_is_kept();

}  // namespace quorvel::testing
