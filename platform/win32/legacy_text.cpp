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

}  // namespace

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
