/*
 * Checks conversion between code page bytes and UTF-8 in both directions. A table drives the
 * decoding cases and single calls drive the encoding ones. Either way, input that cannot be
 * converted in full gives nullopt and no partial text, while empty input succeeds with an empty
 * string, so the two results must stay distinct.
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
    // nullopt means the bytes must be refused; an empty string is a successful result.
    std::optional<std::string> expected;
};

TEST(LegacyText, DecodesTheCodePagesOfWindowsPacksAndRefusesWhatIsNotText) {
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

TEST(LegacyText, EncodesOnlyWhatTheCodePageHolds) {
    EXPECT_EQ(utf8_to_legacy_text("caf\xC3\xA9 \xE2\x82\xAC", CODE_PAGE_WINDOWS_1252), "caf\xE9 \x80");
    EXPECT_EQ(utf8_to_legacy_text("光标", CODE_PAGE_GB18030), "\xB9\xE2\xB1\xEA");
    EXPECT_EQ(utf8_to_legacy_text("", CODE_PAGE_WINDOWS_1252), "");
    // No look-alike and no question mark stands in for a character.
    EXPECT_EQ(utf8_to_legacy_text("光", CODE_PAGE_WINDOWS_1252), std::nullopt);
    EXPECT_EQ(utf8_to_legacy_text("\xC4\x80", CODE_PAGE_WINDOWS_1252), std::nullopt);  // Ā, best fit A
    // C3 opens a two-byte UTF-8 sequence that is never finished, so the valid "a" before it is not
    // returned either.
    EXPECT_EQ(utf8_to_legacy_text("a\xC3", CODE_PAGE_WINDOWS_1252), std::nullopt);
    EXPECT_EQ(utf8_to_legacy_text("abc", 12345), std::nullopt);
}

}  // namespace
}  // namespace quorvel::platform
