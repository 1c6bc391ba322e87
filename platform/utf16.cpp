#include "platform/utf16.h"

namespace quorvel::platform {

namespace {

constexpr char32_t FIRST_HIGH_SURROGATE = 0xD800, FIRST_LOW_SURROGATE = 0xDC00, PAST_SURROGATES = 0xE000;

void put_unit(std::vector<std::uint8_t>& out, char32_t unit, bool big_endian) {
    const auto low = static_cast<std::uint8_t>(unit & 0xFF), high = static_cast<std::uint8_t>(unit >> 8);
    out.insert(out.end(), {big_endian ? high : low, big_endian ? low : high});
}

}  // namespace

char32_t next_code_point(std::string_view text, std::size_t& at) {
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};  // by continuation bytes
    const auto lead = static_cast<unsigned char>(text[at++]);
    const int length = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (length < 0) return REPLACEMENT_CHARACTER;
    char32_t code = length == 0 ? lead : lead & (0x3F >> length);
    const std::size_t start = at;
    for (int i = 0; i < length; ++i, ++at) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            at = start;
            return REPLACEMENT_CHARACTER;
        }
        code = (code << 6) | (static_cast<unsigned char>(text[at]) & 0x3F);
    }
    const bool surrogate = code >= FIRST_HIGH_SURROGATE && code < PAST_SURROGATES;
    const bool valid = code >= smallest[length] && code <= 0x10FFFF && !surrogate;
    return valid ? code : REPLACEMENT_CHARACTER;
}

void append_utf8(std::string& out, char32_t code_point) {
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | code_point >> 6);
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        out += static_cast<char>(0xE0 | code_point >> 12);
        out += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code_point >> 18);
        out += static_cast<char>(0x80 | (code_point >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

void append_utf16(std::vector<std::uint8_t>& out, std::string_view text, bool big_endian) {
    for (std::size_t at = 0; at < text.size();) {
        const char32_t code = next_code_point(text, at);
        if (code < 0x10000) {
            put_unit(out, code, big_endian);
        } else {
            put_unit(out, FIRST_HIGH_SURROGATE + ((code - 0x10000) >> 10), big_endian);
            put_unit(out, FIRST_LOW_SURROGATE + ((code - 0x10000) & 0x3FF), big_endian);
        }
    }
}

std::string utf8_of_utf16(std::span<const std::uint8_t> bytes, bool big_endian) {
    std::string out;
    out.reserve(bytes.size());
    const auto unit_at = [&](std::size_t i) {
        return static_cast<char32_t>(big_endian ? bytes[i] << 8 | bytes[i + 1] : bytes[i + 1] << 8 | bytes[i]);
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = unit_at(i);
        if (unit >= FIRST_HIGH_SURROGATE && unit < FIRST_LOW_SURROGATE && i + 3 < bytes.size()) {
            const char32_t low = unit_at(i + 2);
            if (low >= FIRST_LOW_SURROGATE && low < PAST_SURROGATES) {
                append_utf8(out, 0x10000 + ((unit - FIRST_HIGH_SURROGATE) << 10) + (low - FIRST_LOW_SURROGATE));
                i += 2;
                continue;
            }
        }
        append_utf8(out, unit >= FIRST_HIGH_SURROGATE && unit < PAST_SURROGATES ? REPLACEMENT_CHARACTER : unit);
    }
    return out;
}

}  // namespace quorvel::platform
