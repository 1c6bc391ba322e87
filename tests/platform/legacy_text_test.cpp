/*
 * Runs legacy_text_to_utf8 over a table of byte strings and code pages and compares each result
 * with the expected UTF-8.
 */
#include "platform/legacy_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvel::platform {
namespace {

struct LegacyCase {
    const char* name;
    std::string bytes;
    unsigned code_page;
    // nullopt stands for a refusal and differs from an empty string, which is the right result for
    // empty input.
    std::optional<std::string> expected;
};

TEST(LegacyText, DecodesTheCodePagesOfWindowsPacksAndRefusesWhatIsNotText) {
    // In GB18030, B9 E2 is 光 and B1 EA is 标. Without EA the lead byte B1 stands alone, and the
    // whole text is refused.
    const LegacyCase cases[] = {
        {"gbk ideographs", "\xB9\xE2\xB1\xEA.cur", CODE_PAGE_GB18030, "光标.cur"},
        {"ascii", "Arrow.cur", CODE_PAGE_GB18030, "Arrow.cur"},
        {"empty", "", CODE_PAGE_GB18030, ""},
        {"lead byte cut short", "\xB9\xE2\xB1", CODE_PAGE_GB18030, std::nullopt},
        {"byte no code page position holds", "\xFF\xFF", CODE_PAGE_GB18030, std::nullopt},
        {"western accents", "caf\xE9 \x80", CODE_PAGE_WINDOWS_1252, "café €"},
        {"unknown code page", "abc", 12345, std::nullopt},
    };
    for (const LegacyCase& item : cases) {
        EXPECT_EQ(legacy_text_to_utf8(item.bytes, item.code_page), item.expected) << item.name;
    }
}

}  // namespace
}  // namespace quorvel::platform
