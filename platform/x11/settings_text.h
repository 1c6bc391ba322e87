#pragma once

// Reading and changing one setting in the two text formats the desktop keeps
// its cursor theme in, leaving every other line as it was, the setting where
// it stood and the end of the text as it was (with or without a final line
// feed): the X resource database ("name: value" lines), INI files
// ("[Section]" and "key=value") and xsettingsd's "Name value" lines.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::platform::x11 {

// The whole content of a settings file; nothing when it cannot be read.
std::optional<std::string> file_text(const std::filesystem::path& file);

std::optional<std::string> resource_value(std::string_view database, std::string_view name);
// The database with `name` set to `value`, or without it when there is none.
// A new entry goes at the end.
std::string with_resource(std::string_view database, std::string_view name, const std::optional<std::string>& value);

std::optional<std::string> ini_value(std::string_view text, std::string_view section, std::string_view key);
// The file with `key` in `section` set to `value` (a new key goes after the
// section's last line, a missing section at the end), or without the key
// when there is no value.
std::string with_ini_value(std::string_view text, std::string_view section, std::string_view key,
                           const std::optional<std::string>& value);

// xsettingsd's setting `name` as written (a quoted text stays quoted).
std::optional<std::string> setting_line(std::string_view text, std::string_view name);
// The text with `name` set to `value`, or without it when there is none; a
// new setting goes at the end.
std::string with_setting_line(std::string_view text, std::string_view name, const std::optional<std::string>& value);

}  // namespace quorvel::platform::x11
