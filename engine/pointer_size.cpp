#include "engine/pointer_size.h"

#include "engine/cursor_scheme.h"
#include "engine/diagnostics.h"
#include "engine/named_scheme.h"
#include "engine/scheme_steps.h"
#include "platform/platform.h"

#include <exception>
#include <string>

namespace quorvel {

namespace {

using platform::LARGEST_POINTER_SIZE;
using platform::POINTER_SIZE_VALUE;
using platform::RegistryValue;
using platform::os;

constexpr std::string_view OPERATION = "set_pointer_size";
constexpr std::string_view FAILED = "设置指针大小失败: ";

Outcome<void> store(std::optional<std::uint32_t> size, DiagnosticSink& lines) {
    if (size && (*size == 0 || *size > LARGEST_POINTER_SIZE)) {
        const std::string invalid = "无效的指针大小 " + std::to_string(*size);
        lines.line(std::string(FAILED) + invalid);
        return fail(FailureKind::unsupported, invalid);
    }
    // The way back needs the size the user had, so it is kept before the
    // first change.
    if (Outcome<void> kept = keep_original_cursor_scheme(lines); !kept) return kept;
    auto scheme = os().open_cursor_scheme();
    if (!scheme) return refused_step(lines, OPERATION, FAILED, "opening Control Panel\\Cursors", scheme.error());
    if (!size) {
        if (auto failed = (*scheme)->delete_value(POINTER_SIZE_VALUE)) {
            return refused_step(lines, OPERATION, FAILED, std::string("deleting ") + POINTER_SIZE_VALUE, *failed);
        }
        lines.line(std::string("删除注册表: ") + POINTER_SIZE_VALUE + " (系统默认大小)");
        return {};
    }
    if (auto failed = (*scheme)->set_value(POINTER_SIZE_VALUE, RegistryValue{RegistryValue::Type::dword, {}, *size})) {
        return refused_step(lines, OPERATION, FAILED, std::string("setting ") + POINTER_SIZE_VALUE, *failed);
    }
    lines.line(std::string("设置注册表: ") + POINTER_SIZE_VALUE + " = " + std::to_string(*size));
    return {};
}

}  // namespace

std::optional<std::uint32_t> current_pointer_size() {
    try {
        auto scheme = os().open_cursor_scheme();
        if (!scheme) return std::nullopt;
        auto value = (*scheme)->value(POINTER_SIZE_VALUE);
        if (!value || !*value || (*value)->type != RegistryValue::Type::dword) return std::nullopt;
        return (*value)->number;
    } catch (const std::exception& error) {
        report_error("current_pointer_size", error.what());
        return std::nullopt;
    }
}

std::span<const std::uint32_t> offered_pointer_sizes() { return os().pointer_sizes(); }

std::optional<std::uint32_t> pointer_size_in_use() {
    if (auto stored = current_pointer_size()) return stored;
    return os().desktop_pointer_size();
}

bool pointer_size_changes(std::optional<std::uint32_t> size) {
    const auto stored = current_pointer_size();
    if (size == stored) return false;
    if (stored) return true;
    return size && size != os().desktop_pointer_size();
}

Outcome<void> store_pointer_size(std::optional<std::uint32_t> size, DiagnosticSink& lines) {
    return guarded_step(lines, OPERATION, FAILED, [&] { return store(size, lines); });
}

Outcome<void> set_pointer_size(std::optional<std::uint32_t> size, DiagnosticSink& lines) {
    return guarded_step(lines, OPERATION, FAILED, [&]() -> Outcome<void> {
        if (Outcome<void> stored = store(size, lines); !stored) return stored;
        const std::string done = size ? "指针大小已设置为 " + std::to_string(*size) : "指针大小已恢复为系统默认";
        return reload_system_cursors_reporting(done, "注册表设置成功，但系统通知失败", lines);
    });
}

bool store_pointer_size(std::optional<std::uint32_t> size) {
    StandardOutputSink lines;
    return store_pointer_size(size, lines).ok();
}

bool set_pointer_size(std::optional<std::uint32_t> size) {
    StandardOutputSink lines;
    return set_pointer_size(size, lines).ok();
}

}  // namespace quorvel
