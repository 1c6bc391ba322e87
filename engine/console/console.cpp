#include "engine/console/console.h"

#include "engine/diagnostics.h"
#include "engine/image_to_cursor.h"
#include "engine/system_cursors.h"
#include "platform/utf8.h"

#include <charconv>
#include <iostream>
#include <limits>

namespace quorvel {

namespace {

// How a run ends early: its report goes to the error stream, status 1.
struct Stop {
    std::string reason;
};

std::string ask(const LineReader& read_line, std::string_view prompt) {
    std::cout << prompt << std::flush;
    auto answer = read_line();
    if (!answer) throw Stop{"输入已结束"};
    return *answer;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// An empty entry is 0; otherwise a decimal whole number, with blanks around
// it and a sign allowed. Numbers beyond 64 bits are kept at the nearest
// bound: as hot spots they are out of range all the same.
std::int64_t hot_spot(const std::string& entry) {
    if (entry.empty()) return 0;
    std::size_t begin = 0, end = entry.size();
    while (begin < end && blank(entry[begin])) ++begin;
    while (end > begin && blank(entry[end - 1])) --end;
    std::string_view digits(entry.data() + begin, end - begin);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    std::uint64_t magnitude = 0;
    const auto [rest, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    const bool whole = !digits.empty() && digits.front() >= '0' && digits.front() <= '9' &&
                       rest == digits.data() + digits.size();
    if (!whole) throw Stop{"热点坐标不是整数: '" + entry + "'"};
    constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (error == std::errc::result_out_of_range || magnitude > largest) {
        return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    const auto value = static_cast<std::int64_t>(magnitude);
    return negative ? -value : value;
}

// Only "y" or "Y" asks for every size. Scripts written before this question
// answer it with their next line, an empty one or the end of their input,
// and keep getting the single size they always got.
CursorSizes ask_sizes(const LineReader& read_line) {
    std::cout << "生成多尺寸光标 (32-256)? (y/N): " << std::flush;
    const auto answer = read_line();
    return answer && (*answer == "y" || *answer == "Y") ? CursorSizes::multi : CursorSizes::single;
}

void run_choice(const LineReader& read_line) {
    diagnostic("Quorvel - Windows 鼠标指针自定义工具");
    diagnostic("1. 设置自定义光标");
    diagnostic("2. 恢复默认光标");
    diagnostic("3. 图片转光标文件");
    const std::string choice = ask(read_line, "请选择操作 (1/2/3): ");
    if (choice == "1") {
        const auto cursor_path = platform::path_from_utf8(ask(read_line, "请输入光标文件路径 (.cur 或 .ani): "));
        diagnostic(set_system_cursor(cursor_path) ? "光标设置成功！" : "光标设置失败。");
    } else if (choice == "2") {
        diagnostic(restore_system_cursor() ? "默认光标恢复成功！" : "默认光标恢复失败。");
    } else if (choice == "3") {
        const auto image_path = platform::path_from_utf8(ask(read_line, "请输入图片文件路径: "));
        const auto cursor_path = platform::path_from_utf8(ask(read_line, "请输入输出光标文件路径 (.cur): "));
        const std::string x_entry = ask(read_line, "请输入光标热点 X 坐标 (默认 0): ");
        const std::string y_entry = ask(read_line, "请输入光标热点 Y 坐标 (默认 0): ");
        const std::int64_t hot_x = hot_spot(x_entry);
        const std::int64_t hot_y = hot_spot(y_entry);
        const CursorSizes sizes = ask_sizes(read_line);
        diagnostic(image_to_cursor(image_path, cursor_path, hot_x, hot_y, sizes) ? "图片转换为光标成功！"
                                                                                 : "图片转换为光标失败。");
    } else {
        diagnostic("无效的选择。");
    }
}

}  // namespace

int run_console(const LineReader& read_line) {
    try {
        run_choice(read_line);
        return 0;
    } catch (const Stop& stop) {
        report_error("quorvel-engine", stop.reason);
        return 1;
    }
}

}  // namespace quorvel
