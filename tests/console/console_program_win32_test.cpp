// The program itself on Windows: its wmain entry point, the UTF-8 console and
// a Chinese path typed at its prompt, with the cursor it writes loaded by the
// system's own loader.

#include "formats/cur_writer.h"
#include "formats/png.h"
#include "platform/utf8.h"
#include "platform/win32/text.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using quorvel::platform::path_from_utf8;
using quorvel::platform::utf8_of;

namespace {

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

HANDLE inheritable(const fs::path& path, DWORD access, DWORD creation) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ, &inherit, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Runs the console program with standard input and output redirected to
// files, as `quorvel-engine < input > output` would; its exit status.
DWORD run_console_program(const fs::path& input, const fs::path& output, const std::vector<std::string>& arguments = {}) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inheritable(input, GENERIC_READ, OPEN_EXISTING);
    startup.hStdOutput = inheritable(output, GENERIC_WRITE, CREATE_ALWAYS);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring command = L"\"" + fs::path(CONSOLE_PROGRAM).wstring() + L"\"";
    if (!arguments.empty()) command += L" " + quorvel::platform::win32::command_line(arguments);
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        nullptr, &startup, &process);
    CloseHandle(startup.hStdInput);
    CloseHandle(startup.hStdOutput);
    if (!started) return static_cast<DWORD>(-1);
    WaitForSingleObject(process.hProcess, 60000);
    DWORD status = static_cast<DWORD>(-1);
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

}  // namespace

TEST(ConsoleProgram, ConvertsAnImageAtAChinesePathIntoACursorTheSystemLoadsWithItsHotSpot) {
    quorvel::testing::TempFolder folder;
    const fs::path image = folder / path_from_utf8("图片 文件.png");
    const fs::path cursor = folder / path_from_utf8("我的 光标.cur");
    const auto png = quorvel::encode_png(quorvel::RgbaImage(32, 32, {255, 0, 0, 255}));
    std::ofstream(image, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const fs::path input = folder / "input.txt";
    const fs::path output = folder / "output.txt";
    std::ofstream(input, std::ios::binary) << "3\r\n" << utf8_of(image) << "\r\n" << utf8_of(cursor) << "\r\n5\r\n7\r\n";

    EXPECT_EQ(run_console_program(input, output), 0u);

    const std::string shown = read_file(output);
    EXPECT_NE(shown.find("请输入图片文件路径: "), std::string::npos) << shown;
    EXPECT_NE(shown.find("图片转换为光标成功！\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find('\r'), std::string::npos) << "a line feed stays one byte";
    HCURSOR loaded = LoadCursorFromFileW(cursor.c_str());
    ASSERT_NE(loaded, nullptr) << GetLastError();
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(loaded, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 5u);
    EXPECT_EQ(info.yHotspot, 7u);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    DestroyCursor(loaded);
}

// Arguments reach wmain as UTF-16: a Chinese theme folder exported to a
// Chinese file name and imported back, none of it through the ANSI code page.
TEST(ConsoleProgram, ExportsAndImportsAtChinesePathsGivenAsArguments) {
    quorvel::testing::TempFolder folder;
    const fs::path theme = folder / path_from_utf8("蓝色 主题");
    fs::create_directories(theme);
    quorvel::testing::write_file_bytes(theme / "normal.cur",
                                       quorvel::encode_cur(quorvel::RgbaImage(32, 32, {1, 2, 3, 255}), 0, 0).bytes);
    const fs::path zip = folder / path_from_utf8("导出 包.zip");
    const fs::path input = folder / "input.txt";
    std::ofstream(input).close();
    const fs::path output = folder / "output.txt";
    EXPECT_EQ(run_console_program(input, output, {"export", "windows", utf8_of(theme), utf8_of(zip)}), 0u);
    EXPECT_NE(read_file(output).find("已导出: " + utf8_of(zip)), std::string::npos) << read_file(output);
    const fs::path themes = folder / path_from_utf8("主题");
    EXPECT_EQ(run_console_program(input, output, {"import", utf8_of(zip), utf8_of(themes)}), 0u);
    EXPECT_EQ(read_file(themes / path_from_utf8("蓝色 主题") / "normal.cur"), read_file(theme / "normal.cur"));
    EXPECT_EQ(run_console_program(input, output, {"export", "windows", utf8_of(theme)}), 2u);
}
