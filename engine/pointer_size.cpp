#include "engine/pointer_size.h"

#include "engine/cursor_scheme.h"
#include "engine/diagnostics.h"
#include "engine/named_scheme.h"
#include "platform/platform.h"

#include <exception>
#include <string>

namespace quorvel {

namespace {

using platform::Error;
using platform::LARGEST_POINTER_SIZE;
using platform::POINTER_SIZE_VALUE;
using platform::RegistryValue;
using platform::os;

constexpr std::string_view OPERATION = "set_pointer_size";
constexpr std::string_view FAILED = "设置指针大小失败: ";

bool give_up(std::string_view step, const Error& error) {
    if (error.access_denied) {
        diagnostic("权限不足，需要管理员权限来修改注册表");
    } else {
        diagnostic(std::string(FAILED) + error_text(error));
    }
    report_error(OPERATION, std::string(step) + " failed with error " + std::to_string(error.code) + ": " +
                                error.message);
    return false;
}

bool store(std::optional<std::uint32_t> size) {
    if (size && (*size == 0 || *size > LARGEST_POINTER_SIZE)) {
        diagnostic(std::string(FAILED) + "无效的指针大小 " + std::to_string(*size));
        return false;
    }
    // The way back needs the size the user had, so it is kept before the
    // first change.
    if (!keep_original_cursor_scheme()) return false;
    auto scheme = os().open_cursor_scheme();
    if (!scheme) return give_up("opening Control Panel\\Cursors", scheme.error());
    if (!size) {
        if (auto failed = (*scheme)->delete_value(POINTER_SIZE_VALUE)) {
            return give_up(std::string("deleting ") + POINTER_SIZE_VALUE, *failed);
        }
        diagnostic(std::string("删除注册表: ") + POINTER_SIZE_VALUE + " (系统默认大小)");
        return true;
    }
    if (auto failed = (*scheme)->set_value(POINTER_SIZE_VALUE, RegistryValue{RegistryValue::Type::dword, {}, *size})) {
        return give_up(std::string("setting ") + POINTER_SIZE_VALUE, *failed);
    }
    diagnostic(std::string("设置注册表: ") + POINTER_SIZE_VALUE + " = " + std::to_string(*size));
    return true;
}

template <typename Operation>
bool guarded(Operation run) {
    try {
        return run();
    } catch (const std::exception& error) {
        diagnostic(std::string(FAILED) + exception_text(error));
        report_error(OPERATION, error.what());
        return false;
    }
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

bool store_pointer_size(std::optional<std::uint32_t> size) {
    return guarded([&] { return store(size); });
}

bool set_pointer_size(std::optional<std::uint32_t> size) {
    return guarded([&] {
        if (!store(size)) return false;
        const std::string done = size ? "指针大小已设置为 " + std::to_string(*size) : "指针大小已恢复为系统默认";
        return reload_system_cursors_reporting(done, "注册表设置成功，但系统通知失败");
    });
}

}  // namespace quorvel
