#include "engine/cursor_scheme.h"

#include "engine/cursor_kinds.h"
#include "engine/diagnostics.h"
#include "engine/system_cursors.h"
#include "platform/files.h"
#include "platform/platform.h"

#include <exception>
#include <string>
#include <utility>

namespace quorvel {

namespace {

using platform::Error;
using platform::os;

// The failure that ends an operation: its line, and the step that failed on
// the error stream.
bool give_up(std::string_view operation, std::string_view prefix, std::string_view step, const Error& error) {
    if (error.access_denied) {
        diagnostic("权限不足，需要管理员权限来修改注册表");
    } else {
        diagnostic(std::string(prefix) + error_text(error));
    }
    report_error(operation, std::string(step) + " failed with error " + std::to_string(error.code) + ": " +
                                error.message);
    return false;
}

bool unexpected(std::string_view operation, std::string_view prefix, const std::exception& error) {
    diagnostic(std::string(prefix) + exception_text(error));
    report_error(operation, error.what());
    return false;
}

// How many kinds' values the key took.
enum class Stored { all, some, none };

// Every kind's value, going on past a refused one as the live replacement
// does, each refused value named with its reason.
Stored store_every_kind(platform::RegistryKey& key, const std::string& stored) {
    bool denied = false;
    std::size_t written = 0;
    for (const CursorKind& kind : CURSOR_KINDS) {
        const std::string reg_name(kind.registry_value);
        if (auto write_failed = key.set_string(reg_name, stored)) {
            diagnostic("设置 " + std::string(kind.label) + " (" + reg_name + ") 失败: " + error_text(*write_failed));
            report_error("set_permanent_cursor", "setting " + reg_name + " failed with error " +
                                                     std::to_string(write_failed->code) + ": " + write_failed->message);
            denied = denied || write_failed->access_denied;
            continue;
        }
        diagnostic("设置注册表: " + reg_name + " = " + stored);
        ++written;
    }
    if (denied) diagnostic("权限不足，需要管理员权限来修改注册表");
    if (written == CURSOR_KINDS.size()) return Stored::all;
    return written == 0 ? Stored::none : Stored::some;
}

bool write_permanent_cursor(const std::filesystem::path& cursor_path, std::optional<std::uint32_t> cursor_type,
                            bool reload) {
    constexpr std::string_view operation = "set_permanent_cursor";
    constexpr std::string_view failed = "设置永久光标失败: ";
    if (!check_cursor_file(cursor_path) || !check_cursor_content(cursor_path)) return false;
    std::error_code error;
    const auto absolute = std::filesystem::absolute(cursor_path, error).lexically_normal();
    if (error) return give_up(operation, failed, "making the path absolute", platform::error_from(error));
    const std::string stored = path_text(absolute);

    Stored written = Stored::all;
    {
        // The key is opened before the id is looked at, and closed on every
        // way out of this block.
        auto key = os().open_cursor_scheme();
        if (!key) return give_up(operation, failed, "opening Control Panel\\Cursors", key.error());
        if (!cursor_type) {
            written = store_every_kind(**key, stored);
        } else if (const auto found = cursor_registry_map().find(*cursor_type); found != cursor_registry_map().end()) {
            const std::string reg_name(found->second);
            if (auto write_failed = (*key)->set_string(reg_name, stored)) {
                return give_up(operation, failed, "setting " + reg_name, *write_failed);
            }
            diagnostic("设置注册表: " + reg_name + " = " + stored);
        } else {
            diagnostic("不支持的光标类型: " + std::to_string(*cursor_type));
            return false;
        }
    }
    // With every value refused there is nothing to reload; the reasons are
    // the whole report.
    if (written == Stored::none) return false;
    if (!reload) return written == Stored::all;
    if (written == Stored::some) {
        // The values that were written still take effect.
        reload_system_cursors_reporting("其余光标类型已设置，重启后生效", "注册表设置成功，但系统通知失败");
        return false;
    }
    return reload_system_cursors_reporting("永久光标设置成功，重启后生效", "注册表设置成功，但系统通知失败");
}

// The line a refused key or value gives, as give_up writes it.
Failure refused(std::string_view step, const Error& error) {
    report_error("set_permanent_cursor",
                 std::string(step) + " failed with error " + std::to_string(error.code) + ": " + error.message);
    return fail(error.access_denied ? FailureKind::access_denied : FailureKind::refused_by_system,
                error.access_denied ? std::string("权限不足，需要管理员权限来修改注册表")
                                    : "设置永久光标失败: " + error_text(error),
                error.code);
}

std::vector<Outcome<void>> store_run(const std::vector<KindCursor>& cursors, DiagnosticSink& sink) {
    std::vector<Outcome<void>> outcomes(cursors.size());
    // The values to write, and which cursor each one is.
    std::vector<std::pair<std::string, platform::RegistryValue>> values;
    std::vector<std::size_t> of_cursor;
    for (std::size_t i = 0; i < cursors.size(); ++i) {
        const KindCursor& cursor = cursors[i];
        Outcome<void> checked = examine_cursor_file(cursor.file);
        // A file the desktop has just read whole, unchanged since, is not
        // read again: on X11 that read made its theme cursor ahead.
        if (checked && !os().cursor_read_ahead(cursor.file)) checked = examine_cursor_content(cursor.file);
        if (!checked) {
            outcomes[i] = checked;
            continue;
        }
        const auto found = cursor_registry_map().find(cursor.id);
        if (found == cursor_registry_map().end()) {
            outcomes[i] = fail(FailureKind::unsupported, "不支持的光标类型: " + std::to_string(cursor.id));
            continue;
        }
        std::error_code error;
        const auto absolute = std::filesystem::absolute(cursor.file, error).lexically_normal();
        if (error) {
            outcomes[i] = refused("making the path absolute", platform::error_from(error));
            continue;
        }
        values.emplace_back(std::string(found->second),
                            platform::RegistryValue{platform::RegistryValue::Type::string, path_text(absolute), 0});
        of_cursor.push_back(i);
    }
    if (values.empty()) return outcomes;
    auto key = os().open_cursor_scheme();
    if (!key) {
        const Failure failure = refused("opening Control Panel\\Cursors", key.error());
        for (const std::size_t i : of_cursor) outcomes[i] = failure;
        return outcomes;
    }
    const auto written = (*key)->set_values(values);
    for (std::size_t v = 0; v < values.size(); ++v) {
        const auto& [name, value] = values[v];
        if (written[v]) {
            outcomes[of_cursor[v]] = refused("setting " + name, *written[v]);
        } else {
            sink.line("设置注册表: " + name + " = " + value.text);
        }
    }
    return outcomes;
}

bool empty_permanent_cursors() {
    {
        auto key = os().open_cursor_scheme();
        if (!key) {
            return give_up("restore_permanent_cursor", "恢复永久光标失败: ", "opening Control Panel\\Cursors",
                           key.error());
        }
        // A refused value does not stop the others.
        for (const CursorKind& kind : CURSOR_KINDS) {
            const std::string reg_name(kind.registry_value);
            if (auto write_failed = (*key)->set_string(reg_name, "")) {
                diagnostic("恢复 " + reg_name + " 失败: " + error_text(*write_failed));
            } else {
                diagnostic("恢复注册表: " + reg_name + " = ");
            }
        }
    }
    return reload_system_cursors_reporting("永久光标恢复成功，重启后生效", "注册表恢复成功，但系统通知失败");
}

}  // namespace

bool reload_system_cursors_reporting(std::string_view success, std::string_view notification_failed) {
    // The desktop's reason for a failed reload comes first: on X11 it names
    // the theme folder that could not be written or found.
    if (const auto failed = os().reload_system_cursors()) {
        diagnostic("重新加载系统光标失败: " + error_text(*failed));
        diagnostic(notification_failed);
        return false;
    }
    diagnostic(success);
    return true;
}

bool set_permanent_cursor(const std::filesystem::path& cursor_path, std::optional<std::uint32_t> cursor_type) {
    try {
        return write_permanent_cursor(cursor_path, cursor_type, true);
    } catch (const std::exception& error) {
        return unexpected("set_permanent_cursor", "设置永久光标失败: ", error);
    }
}

bool store_permanent_cursor(const std::filesystem::path& cursor_path, std::optional<std::uint32_t> cursor_type) {
    try {
        return write_permanent_cursor(cursor_path, cursor_type, false);
    } catch (const std::exception& error) {
        return unexpected("set_permanent_cursor", "设置永久光标失败: ", error);
    }
}

std::vector<Outcome<void>> store_permanent_cursors(const std::vector<KindCursor>& cursors, DiagnosticSink& sink) {
    try {
        return store_run(cursors, sink);
    } catch (const std::exception& error) {
        report_error("set_permanent_cursor", error.what());
        return std::vector<Outcome<void>>(
            cursors.size(), fail(FailureKind::refused_by_system, "设置永久光标失败: " + exception_text(error)));
    }
}

bool restore_permanent_cursor() {
    try {
        return empty_permanent_cursors();
    } catch (const std::exception& error) {
        return unexpected("restore_permanent_cursor", "恢复永久光标失败: ", error);
    }
}

}  // namespace quorvel
