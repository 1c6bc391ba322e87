#include "platform/ascii.h"

#include <gtest/gtest.h>

#include <clocale>

using quorvel::platform::ascii_lower;
using quorvel::platform::equal_ignoring_case;

// Under a locale of single-byte letters the C library lowers bytes past
// ASCII too, which would turn one UTF-8 character into another or into no
// character at all: only A to Z ever change.
TEST(Ascii, OnlyTheAsciiLettersChangeInAnyLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string kept = previous ? previous : "C";
    for (const char* locale : {"C", "C.UTF-8", "en_US.ISO-8859-1", ".1252", ""}) {
        if (!std::setlocale(LC_ALL, locale)) continue;
        SCOPED_TRACE(locale);
        EXPECT_EQ(ascii_lower("Normal Select.CUR"), "normal select.cur");
        EXPECT_EQ(ascii_lower("\xC3\x80\xC3\x89 AZ@[`{"), "\xC3\x80\xC3\x89 az@[`{");  // "ÀÉ AZ" and the bytes around the letters
        EXPECT_EQ(ascii_lower("\xC0\xDE"), "\xC0\xDE");  // Latin-1 capitals stay
    }
    std::setlocale(LC_ALL, kept.c_str());
}

TEST(Ascii, NamesCompareWholeAndWithoutCase) {
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"Install.INF", "install.inf", true},
        {"", "", true},
        {"a", "", false},
        {"install.inf", "install.in", false},
        {"\xC3\x80", "\xC3\xA0", false},  // "À" and "à": beyond ASCII, bytes as they are
        {"[", "{", false},
    };
    for (const auto& c : cases) EXPECT_EQ(equal_ignoring_case(c.a, c.b), c.equal) << c.a << " / " << c.b;
}
