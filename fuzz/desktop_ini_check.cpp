#include "fuzz/fuzz_checks.h"

#include "engine/desktop_ini.h"
#include "platform/legacy_text.h"

namespace quorvel::fuzzing {

Outcome check_desktop_ini(std::span<const std::uint8_t> input) {
    // The input's length picks a path its code page spells or one it cannot,
    // so ANSI text is both kept and turned into UTF-16.
    const std::string icon = input.size() % 2 ? "C:\\Icons\\a.ico" : "C:\\图标\\a.ico";
    auto edited = desktop_ini_with_icon(input, icon, platform::CODE_PAGE_WINDOWS_1252);
    if (!edited) return {false, ""};
    if (edited->bytes.empty()) return {true, "the edited text is empty"};
    // The result names the icon already, so editing it again changes nothing.
    auto again = desktop_ini_with_icon(edited->bytes, icon, platform::CODE_PAGE_WINDOWS_1252);
    if (!again) return {true, "the edited text is refused: " + again.error().message};
    if (again->bytes != edited->bytes) return {true, "editing the edited text again changed it"};
    if (again->encoding != edited->encoding) return {true, "editing the edited text again changed its encoding"};
    return {true, ""};
}

}  // namespace quorvel::fuzzing
