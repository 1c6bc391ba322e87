#include "platform/utf16.h"

#include <gtest/gtest.h>

using Bytes = std::vector<std::uint8_t>;
using quorvel::platform::append_utf16;
using quorvel::platform::utf8_of_utf16;

// Text both ways: every length of UTF-8 sequence, a pair of surrogates, and
// each byte order.
TEST(Utf16, TextMakesTheRoundTripInEitherByteOrder) {
    const struct {
        const char* name;
        std::string utf8;
        Bytes little_endian;
    } cases[] = {
        {"ASCII", "Icon=a.ico", {'I', 0, 'c', 0, 'o', 0, 'n', 0, '=', 0, 'a', 0, '.', 0, 'i', 0, 'c', 0, 'o', 0}},
        {"two bytes", "\xC3\xA9", {0xE9, 0x00}},                            // é
        {"three bytes", "\xE5\x9B\xBE", {0xFE, 0x56}},                      // 图
        {"four bytes", "\xF0\x9F\x96\xB1", {0x3D, 0xD8, 0xB1, 0xDD}},       // 🖱, as a surrogate pair
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        Bytes little, big;
        append_utf16(little, c.utf8, false);
        append_utf16(big, c.utf8, true);
        EXPECT_EQ(little, c.little_endian) << c.name;
        ASSERT_EQ(big.size(), little.size()) << c.name;
        for (std::size_t i = 0; i < big.size(); i += 2) {
            EXPECT_EQ(big[i], little[i + 1]) << c.name << " at " << i;
            EXPECT_EQ(big[i + 1], little[i]) << c.name << " at " << i;
        }
        EXPECT_EQ(utf8_of_utf16(little, false), c.utf8) << c.name;
        EXPECT_EQ(utf8_of_utf16(big, true), c.utf8) << c.name;
    }
}

// Broken input on either side becomes U+FFFD and the conversion goes on.
TEST(Utf16, WhatCannotBeReadBecomesTheReplacementCharacter) {
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(utf8_of_utf16(Bytes{0x3D, 0xD8, 'a', 0}, false), replacement + "a") << "a high surrogate alone";
    EXPECT_EQ(utf8_of_utf16(Bytes{0xB1, 0xDD, 'a', 0}, false), replacement + "a") << "a low surrogate first";
    EXPECT_EQ(utf8_of_utf16(Bytes{'a', 0, 'b'}, false), "a") << "half a unit at the end";

    const struct {
        const char* name;
        std::string utf8;
        Bytes little_endian;
    } malformed[] = {
        // The lead byte alone is passed over; its lone continuation byte is one more.
        {"a lead byte without all its continuation", "\xE5\x9B" "a", {0xFD, 0xFF, 0xFD, 0xFF, 'a', 0}},
        {"an overlong sequence, one character", "\xC0\x80", {0xFD, 0xFF}},
        {"a surrogate spelled in UTF-8", "\xED\xA0\x80", {0xFD, 0xFF}},
        {"a byte no sequence starts with", "\xFF", {0xFD, 0xFF}},
    };
    for (const auto& c : malformed) {
        Bytes out;
        append_utf16(out, c.utf8, false);
        EXPECT_EQ(out, c.little_endian) << c.name;
    }
}
