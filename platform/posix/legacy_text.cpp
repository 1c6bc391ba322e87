// Code pages through the C library's iconv, under their iconv names.

#include "platform/legacy_text.h"

#include <cerrno>
#include <iconv.h>

namespace quorvel::platform {

namespace {

const char* iconv_name(unsigned code_page) {
    switch (code_page) {
        case CODE_PAGE_GB18030: return "GB18030";
        case CODE_PAGE_WINDOWS_1252: return "CP1252";
        default: return nullptr;
    }
}

// `bytes` from the encoding `from` to `to`, nothing unless every byte is
// converted: iconv without "//TRANSLIT" refuses what `to` cannot hold.
std::optional<std::string> convert(std::string_view bytes, const char* from, const char* to) {
    if (!from || !to) return std::nullopt;
    const iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string text;
    // Four bytes at most per input byte either way (UTF-8 from a one-byte
    // code page, GB 18030 from UTF-8), plus room for one sequence.
    text.resize(bytes.size() * 4 + 4);
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    char* out = text.data();
    std::size_t out_left = text.size();
    const std::size_t converted = ::iconv(converter, &in, &in_left, &out, &out_left);
    // A sequence cut short at the end is as invalid as a wrong byte.
    const bool whole = converted != static_cast<std::size_t>(-1) && in_left == 0 &&
                       ::iconv(converter, nullptr, nullptr, &out, &out_left) != static_cast<std::size_t>(-1);
    ::iconv_close(converter);
    if (!whole) return std::nullopt;
    text.resize(text.size() - out_left);
    return text;
}

}  // namespace

std::optional<std::string> legacy_text_to_utf8(std::string_view bytes, unsigned code_page) {
    return convert(bytes, iconv_name(code_page), "UTF-8");
}

std::optional<std::string> utf8_to_legacy_text(std::string_view text, unsigned code_page) {
    return convert(text, "UTF-8", iconv_name(code_page));
}

// The simulated desktop is a Windows set up as Wine sets itself up outside
// East Asian locales.
unsigned ansi_code_page() { return CODE_PAGE_WINDOWS_1252; }

}  // namespace quorvel::platform
