// Which backend a Linux run talks to, chosen once at start.

#include "platform/x11/desktop.h"

#include <cstdlib>
#include <string_view>

namespace quorvel::platform {

std::unique_ptr<Platform> open_desktop_backend(const std::string& display_name) {
    // Tests and scripted runs ask for the stand-in, so a developer's own
    // desktop is never touched by them.
    if (const char* choice = std::getenv("QUORVEL_DESKTOP"); choice && std::string_view(choice) == "simulated") {
        return nullptr;
    }
    auto connection = x11::Connection::open(display_name);
    if (!connection) return nullptr;
    return std::make_unique<X11Desktop>(std::move(connection));
}

Platform& native() {
    static const std::unique_ptr<Platform> instance = [] {
        auto desktop = open_desktop_backend();
        return desktop ? std::move(desktop) : std::make_unique<NativePlatform>();
    }();
    return *instance;
}

}  // namespace quorvel::platform
