#include "platform/x11/gsettings.h"

#include "platform/x11/command.h"

namespace quorvel::platform::x11 {

namespace {

constexpr std::string_view SCHEMA = "org.gnome.desktop.interface";

// Runs gsettings with `arguments`. With `schema_defaults` it reads through
// GIO's memory backend, which holds no value of the user's, so every key
// reads as its schema (and the distribution's overrides) has it.
Result<CommandOutput> run_gsettings(std::vector<std::string> arguments, bool schema_defaults = false) {
    arguments.insert(arguments.begin(), "gsettings");
    if (!schema_defaults) return run_tool(std::move(arguments));
    return run_tool(std::move(arguments), {"GSETTINGS_BACKEND=memory"});
}

}  // namespace

std::optional<std::string> gnome_setting(std::string_view key, bool schema_default) {
    auto got = run_gsettings({"get", std::string(SCHEMA), std::string(key)}, schema_default);
    if (!got || got->status != 0) return std::nullopt;
    while (!got->text.empty() && (got->text.back() == '\n' || got->text.back() == '\r')) got->text.pop_back();
    return got->text;
}

std::optional<Error> reset_gnome_setting(std::string_view key) {
    auto done = run_gsettings({"reset", std::string(SCHEMA), std::string(key)});
    if (!done) return done.error();
    if (done->status != 0) return Error{done->status, "gsettings could not reset " + std::string(key), false};
    return std::nullopt;
}

std::optional<Error> set_gnome_setting(std::string_view key, const std::string& value) {
    auto done = run_gsettings({"set", std::string(SCHEMA), std::string(key), value});
    if (!done) return done.error();
    if (done->status != 0) return Error{done->status, "gsettings could not set " + std::string(key), false};
    return std::nullopt;
}

std::string gvariant_text(std::string_view name) {
    std::string text = "'";
    for (const char c : name) {
        if (c == '\'' || c == '\\') text.push_back('\\');
        text.push_back(c);
    }
    return text + "'";
}

std::optional<std::string> gvariant_name(std::string_view text) {
    if (text.size() < 2 || text.front() != '\'' || text.back() != '\'') return std::nullopt;
    const auto name = text.substr(1, text.size() - 2);
    if (name.find_first_of("'\\") != std::string_view::npos) return std::nullopt;
    return std::string(name);
}

}  // namespace quorvel::platform::x11
