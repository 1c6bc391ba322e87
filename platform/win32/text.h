#pragma once

// Conversions at the Win32 boundary: UTF-8 inside the program, UTF-16 for
// the W functions, and the system's text for an error code.

#include "platform/error.h"

#include <string>
#include <vector>
#include <windows.h>

namespace quorvel::platform::win32 {

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& utf16);
// Error value for a GetLastError code, with FormatMessageW's text.
Error error_for(DWORD code);
// Quotes one argument so CommandLineToArgvW and the C runtime read it back intact.
std::wstring quote_argument(const std::wstring& argument);
// The arguments quoted one by one and joined with single spaces.
std::wstring command_line(const std::vector<std::string>& arguments);

}  // namespace quorvel::platform::win32
