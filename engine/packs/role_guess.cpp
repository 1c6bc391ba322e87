#include "engine/packs/role_guess.h"

#include "engine/cursor_kinds.h"
#include "engine/packs/inf_text.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::packs {

namespace {

struct Name {
    std::uint32_t kind_id;
    std::array<std::string_view, 2> words;  // the second is empty for a one-word name
    bool weak = false;
};

// The names packs commonly give their files: Windows' own descriptions of the
// kinds ("Normal Select", "Working in Background", "Diagonal Resize 1"),
// the short names of older packs, and the theme keys.
constexpr std::array NAMES{
    Name{OCR_NORMAL, {"normal", {}}},       Name{OCR_NORMAL, {"arrow", {}}, true},
    Name{OCR_NORMAL, {"pointer", {}}, true}, Name{OCR_HAND, {"link", {}}},
    Name{OCR_HAND, {"hand", {}}},           Name{OCR_WAIT, {"busy", {}}},
    Name{OCR_WAIT, {"wait", {}}},           Name{OCR_APPSTARTING, {"working", {}}},
    Name{OCR_APPSTARTING, {"app", "starting"}}, Name{OCR_IBEAM, {"text", {}}},
    Name{OCR_IBEAM, {"beam", {}}},          Name{OCR_NO, {"unavailable", {}}},
    Name{OCR_NO, {"no", {}}},               Name{OCR_CROSS, {"precision", {}}},
    Name{OCR_CROSS, {"cross", {}}},         Name{OCR_CROSS, {"crosshair", {}}},
    Name{OCR_NWPEN, {"handwriting", {}}},   Name{OCR_NWPEN, {"pen", {}}},
    Name{OCR_SIZENS, {"vert", {}}},         Name{OCR_SIZENS, {"vertical", {}}},
    Name{OCR_SIZENS, {"ns", {}}},           Name{OCR_SIZEWE, {"horz", {}}},
    Name{OCR_SIZEWE, {"horizontal", {}}},   Name{OCR_SIZEWE, {"ew", {}}},
    Name{OCR_SIZENWSE, {"dgn", "1"}},       Name{OCR_SIZENWSE, {"diagonal", "1"}},
    Name{OCR_SIZENWSE, {"nwse", {}}},       Name{OCR_SIZENESW, {"dgn", "2"}},
    Name{OCR_SIZENESW, {"diagonal", "2"}},  Name{OCR_SIZENESW, {"nesw", {}}},
    Name{OCR_SIZEALL, {"move", {}}},        Name{OCR_SIZEALL, {"size", "all"}},
    Name{OCR_UP, {"alternate", {}}},        Name{OCR_UP, {"up", {}}},
    Name{OCR_HELP, {"help", {}}},           Name{OCR_PIN, {"pin", {}}},
    Name{OCR_PIN, {"location", {}}},        Name{OCR_PERSON, {"person", {}}},
    Name{OCR_PERSON, {"people", {}}},
};

bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool digit(char c) { return c >= '0' && c <= '9'; }
bool small(char c) { return c >= 'a' && c <= 'z'; }

std::vector<std::string> words_of(std::string_view stem) {
    std::vector<std::string> words;
    std::string word;
    char previous = 0;
    for (const char c : stem) {
        const bool continues = !word.empty() && ((letter(c) && letter(previous) && !(small(previous) && !small(c))) ||
                                                 (digit(c) && digit(previous)));
        if (!continues && !word.empty()) words.push_back(ascii_lower(std::exchange(word, {})));
        if (letter(c) || digit(c)) word += c;
        previous = c;
    }
    if (!word.empty()) words.push_back(ascii_lower(word));
    return words;
}

bool contains_in_order(const std::vector<std::string>& words, const Name& name) {
    std::size_t next = 0;
    for (const std::string_view wanted : name.words) {
        if (wanted.empty()) break;
        while (next < words.size() && words[next] != wanted) ++next;
        if (next == words.size()) return false;
        ++next;
    }
    return true;
}

bool is_exactly(const std::vector<std::string>& words, const Name& name) {
    const std::size_t length = name.words[1].empty() ? 1 : 2;
    return words.size() == length && words[0] == name.words[0] && (length == 1 || words[1] == name.words[1]);
}

}  // namespace

std::optional<RoleGuess> guess_role(std::string_view file_name) {
    const std::size_t slash = file_name.find_last_of("\\/");
    std::string_view stem = slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
    const std::size_t dot = stem.rfind('.');
    if (dot != std::string_view::npos && dot > 0) stem = stem.substr(0, dot);

    for (const CursorKind& kind : CURSOR_KINDS) {
        if (equal_ignoring_case(stem, kind.registry_value) || equal_ignoring_case(stem, kind.theme_key)) {
            return RoleGuess{kind.id, true};
        }
    }
    const auto words = words_of(stem);
    std::optional<RoleGuess> strong, weak;
    for (const Name& name : NAMES) {
        if (!contains_in_order(words, name)) continue;
        std::optional<RoleGuess>& slot = name.weak ? weak : strong;
        if (name.weak && slot) continue;
        if (slot && slot->kind_id != name.kind_id) return std::nullopt;
        slot = RoleGuess{name.kind_id, is_exactly(words, name) || (slot && slot->exact)};
    }
    return strong ? strong : weak;
}

}  // namespace quorvel::packs
