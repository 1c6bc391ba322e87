// Code pages through the system's own tables.

#include "platform/legacy_text.h"
#include "platform/win32/text.h"

#include <climits>

namespace quorvel::platform {

namespace {

// GBK, the part of GB 18030 that packs use, where a system lacks GB 18030's
// own tables (Wine has only GBK).
constexpr unsigned CODE_PAGE_GBK = 936;

std::optional<std::string> decode(std::string_view bytes, unsigned code_page) {
    const int length = static_cast<int>(bytes.size());
    // Without MB_ERR_INVALID_CHARS a wrong byte would silently become U+FFFD.
    const int wide_length = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    if (wide_length <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
    if (MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), length, wide.data(), wide_length) !=
        wide_length) {
        return std::nullopt;
    }
    return win32::narrow(wide);
}

// `wide` in `code_page`, nothing when a character has no place there. Flags
// such as WC_NO_BEST_FIT_CHARS are refused by some code pages (UTF-8, GB
// 18030), so the result is read back instead: a character the system
// replaced by a look-alike or by "?" does not come back as itself.
std::optional<std::string> encode(const std::wstring& wide, unsigned code_page) {
    const int wide_length = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(code_page, 0, wide.data(), wide_length, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    if (WideCharToMultiByte(code_page, 0, wide.data(), wide_length, bytes.data(), length, nullptr, nullptr) != length)
        return std::nullopt;
    std::wstring back(wide.size(), L'\0');
    const int back_length = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), length, back.data(),
                                                wide_length);
    if (back_length != wide_length || back != wide) return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<std::string> utf8_to_legacy_text(std::string_view text, unsigned code_page) {
    if (text.empty()) return std::string();
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    // A malformed sequence widens to U+FFFD, which no ANSI code page holds
    // and UTF-8's would not give back as the bytes it came from.
    const std::wstring wide = win32::widen(std::string(text));
    if (wide.find(L'\uFFFD') != std::wstring::npos) return std::nullopt;
    if (auto bytes = encode(wide, code_page)) return bytes;
    if (code_page == CODE_PAGE_GB18030 && GetLastError() == ERROR_INVALID_PARAMETER) return encode(wide, CODE_PAGE_GBK);
    return std::nullopt;
}

unsigned ansi_code_page() { return GetACP(); }

std::optional<std::string> legacy_text_to_utf8(std::string_view bytes, unsigned code_page) {
    if (bytes.empty()) return std::string();
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    if (auto text = decode(bytes, code_page)) return text;
    if (code_page == CODE_PAGE_GB18030 && GetLastError() == ERROR_INVALID_PARAMETER) {
        return decode(bytes, CODE_PAGE_GBK);
    }
    return std::nullopt;
}

}  // namespace quorvel::platform
