#include "platform/x11/settings_text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quorvel::platform::x11 {

namespace {

// Far beyond any settings file a desktop writes.
constexpr off_t SETTINGS_FILE_LIMIT = off_t{1} << 20;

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

// The lines with line feeds between them, and after the last one only when
// `original` ended in one (or was empty, as a new file is): whether a file
// ends in a line feed is its owner's choice.
std::string joined(const std::vector<std::string_view>& lines, std::string_view original) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out.append(lines[i]);
        if (i + 1 < lines.size() || original.empty() || original.ends_with('\n')) out.push_back('\n');
    }
    return out;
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

// The value of a "Name value" line naming `name`; comments start with '#'.
std::optional<std::string_view> named_line(std::string_view line, std::string_view name) {
    const auto text = trimmed(line);
    if (!text.starts_with(name) || text.size() == name.size() || (text[name.size()] != ' ' && text[name.size()] != '\t'))
        return std::nullopt;
    return trimmed(text.substr(name.size()));
}

}  // namespace

std::optional<std::string> file_text(const std::filesystem::path& file) {
    // Never blocking on a FIFO nor reading a device without end: a settings
    // file is an ordinary file, and a small one.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> text;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= SETTINGS_FILE_LIMIT) {
        text.emplace(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t got = 0;
        while (got < text->size()) {
            const ssize_t read = ::read(fd, text->data() + got, text->size() - got);
            if (read < 0 && errno == EINTR) continue;
            if (read <= 0) break;
            got += static_cast<std::size_t>(read);
        }
        text->resize(got);
    }
    ::close(fd);
    return text;
}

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
    const std::string entry = std::string(name) + ":\t" + value.value_or("");
    std::vector<std::string_view> out;
    bool continuation = false;
    bool dropping = false;
    bool placed = !value;
    for (const auto line : lines_of(database)) {
        if (!continuation) {
            const auto found = resource_entry(line);
            dropping = found && found->first == name;
            // The first entry for the name takes the new value where it is;
            // later copies, which would override it, go.
            if (dropping && !placed) {
                out.push_back(entry);
                placed = true;
            }
        }
        continuation = continues(line);
        if (!dropping) out.push_back(line);
    }
    if (!placed) out.push_back(entry);
    return joined(out, database);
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
    const std::string entry = std::string(key) + "=" + value.value_or("");
    const std::string header = "[" + std::string(section) + "]";
    std::vector<std::string_view> out;
    bool inside = false;
    bool placed = !value;
    // Where a new entry goes: after the last line of the section that is
    // not blank, so the blank line before the next section stays there.
    std::optional<std::size_t> section_end;
    // A section that held nothing but the key goes with it, header and the
    // blank lines before the header included, as adding the key made it.
    bool removed = false;
    bool only_the_key = false;
    std::size_t header_from = 0;
    const auto drop_emptied_section = [&] {
        if (!inside || !removed || !only_the_key) return;
        std::size_t to = *section_end;
        // At the top of the file no blank line came before it to take.
        while (header_from == 0 && to < out.size() && trimmed(out[to]).empty()) ++to;
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(header_from), out.begin() + static_cast<std::ptrdiff_t>(to));
    };
    for (const auto line : lines_of(text)) {
        if (const auto name = section_name(line)) {
            drop_emptied_section();
            inside = *name == section;
            if (inside) {
                header_from = out.size();
                while (header_from > 0 && trimmed(out[header_from - 1]).empty()) --header_from;
                only_the_key = true;
                removed = false;
            }
            out.push_back(line);
            if (inside) section_end = out.size();
            continue;
        }
        if (inside && ini_key(line) == key) {
            // The first copy takes the new value in its place; the others go.
            if (!placed) {
                out.push_back(entry);
                placed = true;
                section_end = out.size();
            }
            removed = !value;
            continue;
        }
        out.push_back(line);
        if (inside && !trimmed(line).empty()) {
            section_end = out.size();
            only_the_key = false;
        }
    }
    drop_emptied_section();
    if (!placed) {
        if (section_end) {
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(*section_end), entry);
        } else {
            if (!out.empty() && !trimmed(out.back()).empty()) out.push_back("");
            out.push_back(header);
            out.push_back(entry);
        }
    }
    return joined(out, text);
}

std::optional<std::string> setting_line(std::string_view text, std::string_view name) {
    std::optional<std::string> found;
    for (const auto line : lines_of(text)) {
        if (trimmed(line).starts_with('#')) continue;
        // As xsettingsd reads them, the last line for a name wins.
        if (const auto value = named_line(line, name)) found = std::string(*value);
    }
    return found;
}

std::string with_setting_line(std::string_view text, std::string_view name, const std::optional<std::string>& value) {
    const std::string entry = value ? std::string(name) + " " + *value : std::string();
    std::vector<std::string_view> out;
    bool placed = !value;
    for (const auto line : lines_of(text)) {
        if (!trimmed(line).starts_with('#') && named_line(line, name)) {
            if (!placed) out.push_back(entry);
            placed = true;
            continue;
        }
        out.push_back(line);
    }
    if (!placed) out.push_back(entry);
    return joined(out, text);
}

}  // namespace quorvel::platform::x11
