#include "engine/system_cursors.h"

#include "engine/cursor_kinds.h"
#include "engine/diagnostics.h"
#include "engine/input_file.h"
#include "formats/cursor_reader.h"
#include "platform/ascii.h"
#include "platform/platform.h"

#include <optional>
#include <string>

namespace quorvel {

namespace {

using platform::os;

// The extension as users see it: from the last dot of the last component,
// where dots that only begin the name do not count.
std::string lower_extension(const std::filesystem::path& path) {
    const std::string text = path_text(path);
    const auto separator = text.find_last_of(std::string("/") + static_cast<char>(std::filesystem::path::preferred_separator));
    const std::string name = separator == std::string::npos ? text : text.substr(separator + 1);
    const auto first = name.find_first_not_of('.');
    const auto dot = name.rfind('.');
    if (first == std::string::npos || dot == std::string::npos || dot < first) return {};
    return platform::ascii_lower(name.substr(dot));
}

// A fresh handle for one kind, or the system's refusal with the
// load-failure report written to `lines`.
platform::Result<platform::CursorHandle> load(const std::filesystem::path& cursor_path, DiagnosticSink& lines) {
    auto loaded = os().load_cursor_file(cursor_path);
    if (loaded) return loaded;
    lines.line("加载光标文件失败，错误码: " + std::to_string(loaded.error().code));
    lines.line("可能的原因：");
    lines.line("1. 光标文件格式不正确或已损坏");
    lines.line("2. 文件路径包含特殊字符");
    lines.line("3. 系统资源不足");
    return loaded;
}

// Nothing when the kind was replaced; otherwise the system's refusal, the
// line for it written.
std::optional<platform::Error> replace(platform::CursorHandle cursor, std::uint32_t cursor_type, DiagnosticSink& lines) {
    auto failed = os().replace_system_cursor(cursor, cursor_type);
    // A refusal without a reason (code 0) counts as done.
    if (!failed || failed->code == 0) return std::nullopt;
    // The system did not take the handle over, so it is still ours to free.
    os().destroy_cursor(cursor);
    lines.line("替换光标类型 " + std::to_string(cursor_type) + " 失败，错误码: " + std::to_string(failed->code));
    return failed;
}

}  // namespace

Outcome<void> examine_cursor_file(const std::filesystem::path& cursor_path) {
    std::error_code ignored;
    if (!std::filesystem::exists(cursor_path, ignored)) {
        return fail(FailureKind::not_found, "光标文件不存在: " + path_text(cursor_path));
    }
    const std::string file_ext = lower_extension(cursor_path);
    if (file_ext != ".cur" && file_ext != ".ani") {
        return fail(FailureKind::unsupported, "不支持的文件格式: " + file_ext + "，请使用 .cur 或 .ani 文件");
    }
    return {};
}

Outcome<void> examine_cursor_content(const std::filesystem::path& cursor_path) {
    const InputFile input = read_input_file(cursor_path, MAX_CURSOR_FILE_BYTES);
    const Outcome<CursorFile> read = input ? read_cursor(*input) : Outcome<CursorFile>(input.failure());
    if (read) return {};
    return fail(read.failure().kind,
                "光标文件已损坏或无法读取: " + path_text(cursor_path) + " (" + read.failure().text + ")");
}

namespace {

// The outcome, its line written to `lines` when it failed.
Outcome<void> told(Outcome<void> outcome, DiagnosticSink& lines) {
    if (!outcome) lines.line(outcome.failure().text);
    return outcome;
}

}  // namespace

Outcome<void> check_cursor_file(const std::filesystem::path& cursor_path, DiagnosticSink& lines) {
    return told(examine_cursor_file(cursor_path), lines);
}

Outcome<void> check_cursor_content(const std::filesystem::path& cursor_path, DiagnosticSink& lines) {
    return told(examine_cursor_content(cursor_path), lines);
}

bool check_cursor_file(const std::filesystem::path& cursor_path) {
    StandardOutputSink lines;
    return check_cursor_file(cursor_path, lines).ok();
}

bool set_system_cursor(const std::filesystem::path& cursor_path) {
    StandardOutputSink lines;
    if (!check_cursor_file(cursor_path, lines)) return false;
    // The file is read once, however large. The system takes over each
    // handle it is given, so every kind but the last gets a copy of its own
    // and the last the loaded cursor itself.
    const auto loaded = load(cursor_path, lines);
    if (!loaded) return false;
    // A system may not know every kind (Windows before 10 has no Pin or
    // Person): a refused kind is reported and the others still change.
    bool all_replaced = true;
    for (std::size_t i = 0; i < CURSOR_KINDS.size(); ++i) {
        const CursorKind& kind = CURSOR_KINDS[i];
        auto cursor = *loaded;
        if (i + 1 < CURSOR_KINDS.size()) {
            const auto copy = os().copy_cursor(*loaded);
            if (!copy) {
                os().destroy_cursor(*loaded);
                lines.line("复制光标失败，错误码: " + std::to_string(copy.error().code));
                return false;
            }
            cursor = *copy;
        }
        if (const auto refused = replace(cursor, kind.id, lines)) {
            lines.line(std::string(kind.label) + " (" + std::string(kind.registry_value) + ") 未被替换: " +
                       error_text(*refused));
            all_replaced = false;
        }
    }
    return all_replaced;
}

Outcome<void> set_specific_cursor(const std::filesystem::path& cursor_path, std::uint32_t cursor_type,
                                  DiagnosticSink& lines) {
    if (auto checked = check_cursor_file(cursor_path, lines); !checked) return checked;
    const auto cursor = load(cursor_path, lines);
    if (!cursor) return platform::failure_of(cursor.error());
    if (const auto refused = replace(*cursor, cursor_type, lines)) return platform::failure_of(*refused);
    return {};
}

bool set_specific_cursor(const std::filesystem::path& cursor_path, std::uint32_t cursor_type) {
    StandardOutputSink lines;
    return set_specific_cursor(cursor_path, cursor_type, lines).ok();
}

bool restore_system_cursor() { return !restore_system_cursor_failure(); }

std::optional<platform::Error> restore_system_cursor_failure() { return os().reload_system_cursors(); }

}  // namespace quorvel
