#include "platform/x11_settings_text.h"

#include <vector>

namespace quorvel::platform::x11 {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool continues(std::string_view line) {
    std::size_t backslashes = 0;
    while (backslashes < line.size() && line[line.size() - 1 - backslashes] == '\\') ++backslashes;
    return backslashes % 2 == 1;
}

// The resource a database line sets, when the line begins an entry: a line
// that follows an escaped line feed is the rest of the entry before it.
std::optional<std::pair<std::string_view, std::string_view>> resource_entry(std::string_view line) {
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || trimmed(line).starts_with('!')) return std::nullopt;
    return std::pair{trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1))};
}

std::optional<std::string_view> section_name(std::string_view line) {
    const auto text = trimmed(line);
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
    return text.substr(1, text.size() - 2);
}

std::optional<std::string_view> ini_key(std::string_view line) {
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return trimmed(line.substr(0, equals));
}

}  // namespace

std::optional<std::string> resource_value(std::string_view database, std::string_view name) {
    std::optional<std::string> found;
    bool continuation = false;
    for (const auto line : lines_of(database)) {
        // As in the database itself, the last entry for a name wins.
        if (!continuation) {
            if (const auto entry = resource_entry(line); entry && entry->first == name) found = std::string(entry->second);
        }
        continuation = continues(line);
    }
    return found;
}

std::string with_resource(std::string_view database, std::string_view name, const std::optional<std::string>& value) {
    std::string out;
    bool continuation = false;
    bool dropping = false;
    for (const auto line : lines_of(database)) {
        if (!continuation) {
            const auto entry = resource_entry(line);
            dropping = entry && entry->first == name;
        }
        continuation = continues(line);
        if (!dropping) out.append(line).push_back('\n');
    }
    if (value) out.append(name).append(":\t").append(*value).push_back('\n');
    return out;
}

std::optional<std::string> ini_value(std::string_view text, std::string_view section, std::string_view key) {
    bool inside = false;
    for (const auto line : lines_of(text)) {
        if (const auto name = section_name(line)) {
            inside = *name == section;
        } else if (inside && ini_key(line) == key) {
            return std::string(trimmed(line.substr(line.find('=') + 1)));
        }
    }
    return std::nullopt;
}

std::string with_ini_value(std::string_view text, std::string_view section, std::string_view key,
                           const std::optional<std::string>& value) {
    const std::string entry = value ? std::string(key) + "=" + *value + "\n" : std::string();
    std::string out;
    bool inside = false;
    bool placed = !value;
    for (const auto line : lines_of(text)) {
        if (const auto name = section_name(line)) {
            // The new entry goes at the end of its section.
            if (inside && !placed) {
                out += entry;
                placed = true;
            }
            inside = *name == section;
        } else if (inside && ini_key(line) == key) {
            continue;
        }
        out.append(line).push_back('\n');
    }
    if (!placed) {
        if (!inside) {
            if (!out.empty() && !out.ends_with("\n\n")) out += "\n";
            out.append("[").append(section).append("]\n");
        }
        out += entry;
    }
    return out;
}

}  // namespace quorvel::platform::x11
