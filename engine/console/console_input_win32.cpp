#include "engine/console/console_input.h"

#include "platform/win32/text.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <iostream>

namespace quorvel {

namespace {

// Typed text comes from a console as UTF-16, whatever its code page; reading
// it so is the only way every character arrives.
std::optional<std::string> read_typed_line(HANDLE input) {
    std::wstring line;
    wchar_t buffer[512];
    for (;;) {
        DWORD count = 0;
        if (!ReadConsoleW(input, buffer, 512, &count, nullptr) || count == 0) {
            if (line.empty()) return std::nullopt;
            break;
        }
        line.append(buffer, count);
        if (line.back() == L'\n') break;
    }
    while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r')) line.pop_back();
    // Ctrl+Z at the start of a line is how a console user ends the input.
    if (!line.empty() && line.front() == L'\x1a') return std::nullopt;
    return platform::win32::narrow(line);
}

}  // namespace

void prepare_console() {
    SetConsoleOutputCP(CP_UTF8);
    // Binary, so a line feed stays one byte and lines reach the console whole.
    _setmode(_fileno(stdout), _O_BINARY);
}

std::optional<std::string> read_console_line() {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode)) return read_typed_line(input);
    // Redirected input is taken as UTF-8.
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace quorvel
