// The pointer size the desktop uses while the cursor scheme holds none, read
// in the order that decides it. Every X program takes the size libXcursor
// works out: XCURSOR_SIZE when it is set, else the Xcursor.size resource
// (which GNOME's and KDE's X sessions write from their own settings). Only
// when neither names a size do the desktops' own settings count, as their
// Wayland sessions and compositors read them: the session's desktop first,
// then KDE's kcminputrc where KDE is present, then a GNOME cursor-size the
// user has set. libXcursor's guess from Xft.dpi or the screen is no setting:
// that is the system's default.

#include "platform/x11/desktop.h"
#include "platform/x11/gsettings.h"
#include "platform/x11/settings_text.h"
#include "platform/x11/user_settings.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::platform {

namespace {

// kcminputrc holds a few dozen lines; anything far larger is no such file.
constexpr std::size_t LARGEST_SETTINGS_FILE = 1 << 20;

// A size as libXcursor reads one (atoi): blanks, then digits, whatever
// follows them; nothing unless that is a size above 0.
std::optional<std::uint32_t> size_number(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::uint32_t size = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), size);
    if (parsed.ec != std::errc() || size == 0) return std::nullopt;
    return size;
}

// libXcursor takes the variable whenever it is set, and the resource only
// when it is not; the resource as a program started now reads it, through
// Xlib's own lookup on a connection of its own (the one the backend holds
// kept the database it found when it opened).
std::optional<std::uint32_t> xcursor_size(x11::Connection& connection) {
    if (const char* variable = std::getenv("XCURSOR_SIZE")) return size_number(variable);
    const auto fresh = x11::Connection::open(DisplayString(connection.display()));
    if (!fresh) return std::nullopt;
    const char* resource = XGetDefault(fresh->display(), "Xcursor", "size");
    return resource ? size_number(resource) : std::nullopt;
}

// The settings file's text, read only when it is a regular file of a
// settings file's size: a FIFO or a device there must not hold the dialog
// that asks, nor a huge file fill the memory.
std::optional<std::string> small_settings_text(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> text;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) text.emplace();
    std::array<char, 4096> buffer{};
    while (text) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got == 0) break;
        // A file that grows past the limit while it is read is refused too.
        if (got < 0 || text->size() + static_cast<std::size_t>(got) > LARGEST_SETTINGS_FILE) {
            text.reset();
        } else {
            text->append(buffer.data(), static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return text;
}

std::optional<std::uint32_t> kde_size() {
    if (!x11::kde_present()) return std::nullopt;
    const auto text = small_settings_text(x11::kde_settings());
    if (!text) return std::nullopt;
    const auto value = x11::ini_value(*text, x11::KDE_MOUSE_SECTION, "cursorSize");
    return value ? size_number(*value) : std::nullopt;
}

// GNOME's setting, in its session whatever it holds, elsewhere only when the
// user has set it: its default there is what GNOME would use, not this
// desktop.
std::optional<std::uint32_t> gnome_size(bool in_session) {
    const auto value = x11::gnome_setting(x11::GNOME_CURSOR_SIZE);
    if (!value) return std::nullopt;
    if (!in_session && value == x11::gnome_setting(x11::GNOME_CURSOR_SIZE, true)) return std::nullopt;
    return size_number(*value);
}

}  // namespace

std::optional<std::uint32_t> X11Desktop::desktop_pointer_size() {
    if (auto size = xcursor_size(*connection_)) return size;
    const bool gnome_session = x11::session_desktop_is("GNOME");
    if (gnome_session) {
        if (auto size = gnome_size(true)) return size;
    }
    if (auto size = kde_size()) return size;
    return gnome_session ? std::nullopt : gnome_size(false);
}

}  // namespace quorvel::platform
