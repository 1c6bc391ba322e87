// A reload of the system cursors on the X desktop: the cursor scheme becomes
// the Quorvel theme, the user's theme, and what every client shows; an empty
// scheme puts back the theme from before.

#include "platform/posix/desktop.h"
#include "platform/x11/desktop.h"
#include "platform/x11/live.h"
#include "platform/x11/session_cursor.h"
#include "platform/x11/theme.h"
#include "platform/x11/user_size.h"
#include "platform/x11/user_theme.h"

#include <algorithm>
#include <charconv>

namespace quorvel::platform {

using namespace posix;

namespace {

std::optional<Error> apply_scheme(x11::Connection& connection, const std::vector<x11::ThemeCursor>& cursors,
                                  const std::string& scheme_name, const std::optional<x11::MadeAhead>& made_ahead,
                                  const std::vector<std::filesystem::path>& folders_made_ahead) {
    auto previous = x11::remember_previous_theme(connection, folders_made_ahead);
    if (!previous) return previous.error();
    auto failed = x11::install_theme(cursors, x11::inherited_theme(*previous), scheme_name, made_ahead);
    // A theme no program finds would leave every pointer on the bare core
    // cursors once it is selected.
    if (!failed) failed = x11::check_theme_found(connection.cursor_size());
    if (failed) {
        if (previous->just_recorded) x11::forget_previous_theme();
        return failed;
    }
    return x11::select_quorvel_theme(connection);
}

std::optional<Error> restore_defaults(x11::Connection& connection) {
    // Without a record the theme was never made the user's: nothing of ours
    // is in use, and the user's own settings stay as they are.
    return x11::restore_previous_theme(connection);
}

// The scheme's pointer size; nothing for none, or for a value that is no
// size (a number of another type, 0, text that is no number). A size set
// larger than the system's own setting goes is taken as its largest: every
// cursor would be drawn at it.
std::optional<std::uint32_t> pointer_size(const Values& scheme) {
    const NamedValue* value = find_value(scheme, POINTER_SIZE_VALUE);
    if (!value || value->type != RegistryValue::Type::dword) return std::nullopt;
    std::uint32_t size = 0;
    const char* end = value->text.data() + value->text.size();
    const auto [rest, error] = std::from_chars(value->text.data(), end, size);
    if (error != std::errc() || rest != end || size == 0) return std::nullopt;
    return std::min(size, LARGEST_POINTER_SIZE);
}

}  // namespace

X11Desktop::~X11Desktop() { drop_made_ahead(); }

void X11Desktop::drop_made_ahead() {
    if (!made_ahead_) return;
    std::error_code ignored;
    std::filesystem::remove_all(made_ahead_->folder, ignored);
    made_ahead_.reset();
    // Innermost first; a folder the theme went into is no longer empty.
    for (auto folder = folders_made_ahead_.rbegin(); folder != folders_made_ahead_.rend(); ++folder) {
        if (std::filesystem::is_empty(*folder, ignored)) std::filesystem::remove(*folder, ignored);
    }
    folders_made_ahead_.clear();
}

Prepared X11Desktop::prepare_reload(const std::vector<SchemeCursor>& cursors, const Progress& progress) {
    drop_made_ahead();
    std::vector<std::filesystem::path> missing;
    std::error_code ignored;
    for (const auto& folder : x11::theme_icon_folders()) {
        if (!std::filesystem::exists(folder, ignored)) missing.push_back(folder);
    }
    bool stopped = false;
    auto made = x11::make_cursors_ahead(cursors, progress, stopped);
    if (stopped) return Prepared::stopped;
    // Without it the reload makes the cursors itself, and says why it
    // cannot if it cannot either.
    if (made) {
        made_ahead_ = std::move(*made);
        folders_made_ahead_ = std::move(missing);
    }
    return Prepared::done;
}

bool X11Desktop::cursor_read_ahead(const std::filesystem::path& file) {
    return made_ahead_ && x11::read_whole_ahead(*made_ahead_, file);
}

std::optional<Error> X11Desktop::reload_system_cursors() {
    if (auto failed = prepare_desktop()) return failed;
    const auto scheme = read_values(scheme_file());
    if (!scheme) return scheme.error();
    std::vector<x11::ThemeCursor> cursors;
    for (const auto& [name, file, type] : *scheme) {
        const auto kind = system_cursor_named(name);
        if (kind && !file.empty() && type != RegistryValue::Type::dword) cursors.push_back({kind->id, file});
    }

    // The key's default value names the chosen scheme.
    const NamedValue* chosen = find_value(*scheme, "");
    const std::string scheme_name = chosen ? chosen->text : std::string();

    if (auto lost = connection_->begin()) return lost;
    // The size first: the theme is checked and shown at the size it sets.
    auto failed = x11::apply_pointer_size(*connection_, pointer_size(*scheme));
    if (!failed) {
        failed = cursors.empty() ? restore_defaults(*connection_)
                                 : apply_scheme(*connection_, cursors, scheme_name, made_ahead_, folders_made_ahead_);
    }
    // Taken or not, it was made for this reload.
    drop_made_ahead();
    if (!failed) {
        x11::apply_theme_live(*connection_, cursors.empty() ? x11::active_theme(*connection_)
                                                            : std::optional<std::string>(x11::THEME_NAME));
        // Then the desktops beyond the display, Wayland's among them.
        x11::SessionReport report;
        failed = cursors.empty() ? x11::restore_sessions(report)
                                 : x11::reach_sessions(std::string(x11::THEME_NAME), connection_->cursor_size(), report);
        change_note_ = report.desktops.empty() ? std::nullopt : std::optional(report.text());
    }
    auto finished = connection_->finish();
    return failed ? failed : finished;
}

}  // namespace quorvel::platform
