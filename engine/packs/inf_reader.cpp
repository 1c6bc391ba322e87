#include "engine/packs/inf_reader.h"

#include "engine/cursor_kinds.h"
#include "engine/packs/inf_text.h"

#include <array>
#include <set>
#include <string_view>
#include <vector>

namespace quorvel::packs {

namespace {

// The order of the paths in a scheme value.
constexpr std::array<std::string_view, 17> SCHEME_ORDER{
    "Arrow", "Help", "AppStarting", "Wait", "Crosshair", "IBeam", "NWPen", "No", "SizeNS",
    "SizeWE", "SizeNWSE", "SizeNESW", "SizeAll", "UpArrow", "Hand", "Pin", "Person"};

// No path or name comes near this; a longer field, as written or grown
// through its strings, is dropped, though what it cost stays spent.
constexpr std::size_t MAX_FIELD_BYTES = 64 * 1024;

std::optional<std::uint32_t> kind_of_value(std::string_view value) {
    for (const CursorKind& kind : CURSOR_KINDS) {
        if (equal_ignoring_case(kind.registry_value, value)) return kind.id;
    }
    return std::nullopt;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The [Strings] values, put into fields within one budget for the whole file.
class Strings {
public:
    // [Strings] first, then the language sections ([Strings.0804]) for names
    // it lacks.
    explicit Strings(const InfFile& inf) {
        if (const InfSection* plain = inf.find("Strings")) add(*plain);
        for (const InfSection& section : inf.sections) {
            if (ascii_lower(section.name).starts_with("strings.")) add(section);
        }
    }

    // The field with its references put in; nothing once the file's budget
    // is spent, which is checked before anything is appended, so no field
    // ever grows past it.
    std::optional<std::string> substitute(std::string_view field) {
        std::string out;
        const auto append = [&](std::string_view piece) {
            if (piece.size() > budget_ - out.size()) return false;
            out.append(piece);
            return true;
        };
        std::size_t i = 0;
        while (i < field.size()) {
            const std::size_t open = field.find('%', i);
            const std::size_t close = open == std::string_view::npos ? open : field.find('%', open + 1);
            if (close == std::string_view::npos) {
                if (!append(field.substr(i))) return spent();
                break;
            }
            if (!append(field.substr(i, open - i))) return spent();
            const std::string_view name = field.substr(open + 1, close - open - 1);
            const auto found = name.empty() ? values_.end() : values_.find(ascii_lower(name));
            const std::string_view piece = name.empty()              ? std::string_view("%")
                                           : found != values_.end() ? std::string_view(found->second)
                                                                    : field.substr(open, close - open + 1);  // a folder number, or unknown
            if (!append(piece)) return spent();
            i = close + 1;
        }
        budget_ -= out.size();
        if (out.size() > MAX_FIELD_BYTES) out.clear();
        return out;
    }

    std::optional<std::string> value(std::string_view name) const {
        const auto found = values_.find(ascii_lower(name));
        if (found == values_.end()) return std::nullopt;
        return found->second;
    }

    static platform::Error too_large() {
        return {INF_STRINGS_TOO_LARGE,
                "字符串展开后过大（超过 " + std::to_string(MAX_SUBSTITUTED_BYTES >> 20) + " MB），未读取", false};
    }

private:
    void add(const InfSection& section) {
        for (const InfLine& line : section.lines) {
            if (!line.key) continue;
            std::string joined;
            for (std::size_t i = 0; i < line.fields.size(); ++i) joined += (i ? "," : "") + line.fields[i];
            values_.try_emplace(ascii_lower(*line.key), std::move(joined));
        }
    }

    std::optional<std::string> spent() {
        budget_ = 0;
        return std::nullopt;
    }

    std::map<std::string, std::string> values_;
    std::size_t budget_ = MAX_SUBSTITUTED_BYTES;
};

platform::Result<std::vector<const InfSection*>> registry_sections(const InfFile& inf, Strings& strings) {
    std::vector<const InfSection*> named;
    std::set<const InfSection*> seen;
    for (const InfSection& section : inf.sections) {
        for (const InfLine& line : section.lines) {
            if (!line.key || !equal_ignoring_case(trimmed(*line.key), "AddReg")) continue;
            for (const std::string& field : line.fields) {
                const auto name = strings.substitute(field);
                if (!name) return Strings::too_large();
                const InfSection* target = inf.find(trimmed(*name));
                if (target && seen.insert(target).second) named.push_back(target);
            }
        }
    }
    if (!named.empty()) return named;
    for (const InfSection& section : inf.sections) named.push_back(&section);
    return named;
}

enum class KeyKind { none, cursors, schemes };

// "Control Panel\Cursors" under the user's key, or its Schemes subkey under
// the user's or the machine's.
KeyKind key_kind(std::string_view root, std::string_view key) {
    const std::string lowered_root = ascii_lower(trimmed(root));
    std::string lowered = ascii_lower(trimmed(key));
    while (!lowered.empty() && lowered.back() == '\\') lowered.pop_back();
    const bool user = lowered_root == "hkcu" || lowered_root == "hkey_current_user";
    const bool machine = lowered_root == "hklm" || lowered_root == "hkey_local_machine";
    const auto names = [&](std::string_view tail) {
        return lowered == tail || (lowered.ends_with(tail) && lowered[lowered.size() - tail.size() - 1] == '\\');
    };
    if (user && names("control panel\\cursors")) return KeyKind::cursors;
    if ((user || machine) && names("control panel\\cursors\\schemes")) return KeyKind::schemes;
    return KeyKind::none;
}

// A name that is still only an unresolved %reference% names nothing.
std::optional<std::string> usable_name(std::optional<std::string> name) {
    if (!name) return std::nullopt;
    const std::string_view text = trimmed(*name);
    if (text.empty() || (text.size() > 2 && text.front() == '%' && text.back() == '%')) return std::nullopt;
    return std::string(text);
}

}  // namespace

platform::Result<InfScheme> read_inf_scheme(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > MAX_INF_BYTES) {
        return platform::Error{INF_TOO_LARGE, "文件过大（超过 " + std::to_string(MAX_INF_BYTES >> 10) + " KB），未读取", false};
    }
    const InfFile inf = parse_inf(decode_inf_text(bytes));
    Strings strings(inf);
    const auto sections = registry_sections(inf, strings);
    if (!sections) return sections.error();
    std::map<std::uint32_t, std::string> role_paths;
    std::optional<std::string> cursors_default, scheme_name, scheme_data;
    for (const InfSection* section : *sections) {
        for (const InfLine& line : section->lines) {
            if (line.key || line.fields.size() < 3) continue;
            std::vector<std::string> fields;
            for (const std::string& field : line.fields) {
                auto substituted = strings.substitute(field);
                if (!substituted) return Strings::too_large();
                fields.push_back(std::move(*substituted));
            }
            const KeyKind kind = key_kind(fields[0], fields[1]);
            const std::string value(trimmed(fields[2]));
            if (kind == KeyKind::cursors && fields.size() > 4) {
                if (value.empty()) {
                    if (!cursors_default) cursors_default = fields[4];
                } else if (const auto id = kind_of_value(value); id && !trimmed(fields[4]).empty()) {
                    role_paths[*id] = trimmed(fields[4]);  // a later line overwrites, as in the registry
                }
            } else if (kind == KeyKind::schemes && !value.empty() && !scheme_name) {
                scheme_name = value;
                // Unquoted, the comma-separated paths arrive as fields of their own.
                std::string data;
                for (std::size_t i = 4; i < fields.size(); ++i) data += (i > 4 ? "," : "") + fields[i];
                scheme_data = std::move(data);
            }
        }
    }

    InfScheme scheme;
    scheme.name = usable_name(scheme_name);
    if (!scheme.name) scheme.name = usable_name(strings.value("SCHEME_NAME"));
    if (!scheme.name) scheme.name = usable_name(cursors_default);
    if (!role_paths.empty() || !scheme_data) {
        scheme.paths = std::move(role_paths);
        return scheme;
    }
    std::string_view rest = *scheme_data;
    for (std::size_t i = 0; i < SCHEME_ORDER.size() && !rest.empty(); ++i) {
        const std::size_t comma = rest.find(',');
        const std::string_view path = trimmed(rest.substr(0, comma));
        if (!path.empty()) scheme.paths[*kind_of_value(SCHEME_ORDER[i])] = std::string(path);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
    return scheme;
}

std::string file_name_of(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    return std::string(trimmed(slash == std::string_view::npos ? path : path.substr(slash + 1)));
}

}  // namespace quorvel::packs
