#include "platform/platform.h"

namespace quorvel::platform {

namespace {
Platform* current_override = nullptr;
}

Platform& os() { return current_override ? *current_override : native(); }

ScopedOverride::ScopedOverride(Platform& replacement) : previous_(current_override) {
    current_override = &replacement;
}

ScopedOverride::~ScopedOverride() { current_override = previous_; }

}  // namespace quorvel::platform
