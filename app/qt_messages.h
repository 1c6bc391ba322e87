#pragma once

namespace quorvel {

// The style sheets keep their shadow declarations, which Qt's style engine
// does not render; this drops Qt's warning for each of them, and only that.
void quiet_shadow_property_warnings();

}  // namespace quorvel
