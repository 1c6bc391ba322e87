/*
 * Writes cursor file paths into the user's stored scheme, or empties its values, and asks the
 * desktop to load the result. Setting, storing and restoring each run an inner function through
 * guarded_step, and the bool forms pass a standard output sink and keep only ok(). A file is
 * checked before the scheme key is opened, and the key is closed before any reload. The batch form
 * checks its whole run first, then hands the accepted values over in one set_values call and
 * leaves the reload to its caller.
 */
#include "engine/cursor_scheme.h"

#include "engine/cursor_kinds.h"
#include "engine/diagnostics.h"
#include "engine/scheme_steps.h"
#include "engine/system_cursors.h"
#include "platform/files.h"
#include "platform/platform.h"

#include <string>
#include <utility>

namespace quorvel {

namespace {

using platform::Error;
using platform::os;

// Names the operation in error reports. The store functions and the batch use it too, so their
// failures also appear as set_permanent_cursor.
constexpr std::string_view SET = "set_permanent_cursor";
constexpr std::string_view SET_FAILED = "设置永久光标失败: ";
constexpr std::string_view RESTORE = "restore_permanent_cursor";
constexpr std::string_view RESTORE_FAILED = "恢复永久光标失败: ";

// How many kinds' values the key took.
enum class Stored { all, some, none };

// Every kind's value, going on past a refused one as the live replacement
// does, each refused value named with its reason.
Stored store_every_kind(platform::RegistryKey& key, const std::string& stored, bool& denied, DiagnosticSink& lines) {
    // Counts successes only; comparing it with the number of kinds at the end tells all, some and
    // none apart.
    std::size_t written = 0;
    for (const CursorKind& kind : CURSOR_KINDS) {
        const std::string reg_name(kind.registry_value);
        if (auto write_failed = key.set_string(reg_name, stored)) {
            lines.line("设置 " + std::string(kind.label) + " (" + reg_name + ") 失败: " + error_text(*write_failed));
            report_error(SET, "setting " + reg_name + " failed with error " + std::to_string(write_failed->code) + ": " +
                                  write_failed->message);
            // Sticky: once one kind is refused for lack of rights, a later refusal for another
            // reason cannot clear it.
            denied = denied || write_failed->access_denied;
            continue;
        }
        lines.line("设置注册表: " + reg_name + " = " + stored);
        ++written;
    }
    // Written once after the loop, however many kinds were refused for rights.
    if (denied) lines.line(std::string(RIGHTS_REFUSED));
    if (written == CURSOR_KINDS.size()) return Stored::all;
    return written == 0 ? Stored::none : Stored::some;
}

// The failure of a run of kinds of which the key refused some or all.
Failure kinds_refused(bool denied) {
    // A single rights refusal decides the kind of the whole failure, even when other values failed
    // for other reasons.
    return fail(denied ? FailureKind::access_denied : FailureKind::refused_by_system, "注册表未能写入全部光标类型");
}

// Shared body of the set and store operations, which differ only in `reload`. Without a cursor
// type it writes every kind and may end partly done; with one it writes a single value or fails.
Outcome<void> write_permanent_cursor(const std::filesystem::path& cursor_path, std::optional<std::uint32_t> cursor_type,
                                     bool reload, DiagnosticSink& lines) {
    // Both checks come before the key is opened, so a file that fails either leaves the scheme
    // untouched.
    if (Outcome<void> named = check_cursor_file(cursor_path, lines); !named) return named;
    if (Outcome<void> whole = check_cursor_content(cursor_path, lines); !whole) return whole;
    std::error_code error;
    // A relative path would depend on the working directory of whichever process reads the value
    // later. On an error absolute() returns an empty path, which normalises harmlessly before the
    // test below.
    const auto absolute = std::filesystem::absolute(cursor_path, error).lexically_normal();
    if (error) return refused_step(lines, SET, SET_FAILED, "making the path absolute", platform::error_from(error));
    const std::string stored = path_text(absolute);

    // Stays at all for a single kind, because that branch returns on failure and reaches the code
    // below only after a successful write.
    Stored written = Stored::all;
    bool denied = false;
    {
        // The key is opened before the id is looked at, and closed on every
        // way out of this block.
        auto key = os().open_cursor_scheme();
        if (!key) return refused_step(lines, SET, SET_FAILED, "opening Control Panel\\Cursors", key.error());
        if (!cursor_type) {
            written = store_every_kind(**key, stored, denied, lines);
        } else if (const auto found = cursor_registry_map().find(*cursor_type); found != cursor_registry_map().end()) {
            const std::string reg_name(found->second);
            if (auto write_failed = (*key)->set_string(reg_name, stored)) {
                return refused_step(lines, SET, SET_FAILED, "setting " + reg_name, *write_failed);
            }
            lines.line("设置注册表: " + reg_name + " = " + stored);
        } else {
            // The same text goes to the sink and into the failure, so either one explains the
            // refusal alone.
            const std::string unknown = "不支持的光标类型: " + std::to_string(*cursor_type);
            lines.line(unknown);
            return fail(FailureKind::unsupported, unknown);
        }
    }
    // With every value refused there is nothing to reload; the reasons are
    // the whole report.
    if (written == Stored::none) return kinds_refused(denied);
    // Without a reload a partial write still counts as a failure, although the values that were
    // accepted stay in the key.
    if (!reload) return written == Stored::all ? Outcome<void>() : Outcome<void>(kinds_refused(denied));
    // The reload's own result is dropped because the refused kinds already make the outcome a
    // failure; its lines still reach the sink.
    if (written == Stored::some) {
        // The values that were written still take effect.
        (void)reload_system_cursors_reporting("其余光标类型已设置，重启后生效", "注册表设置成功，但系统通知失败", lines);
        return kinds_refused(denied);
    }
    return reload_system_cursors_reporting("永久光标设置成功，重启后生效", "注册表设置成功，但系统通知失败", lines);
}

// Every outcome starts as done and only failures overwrite it, so each cursor keeps its position
// in the result whatever happens to the others.
std::vector<Outcome<void>> store_run(const std::vector<KindCursor>& cursors, DiagnosticSink& sink) {
    std::vector<Outcome<void>> outcomes(cursors.size());
    // The values to write, and which cursor each one is.
    std::vector<std::pair<std::string, platform::RegistryValue>> values;
    // Runs parallel to `values`: values[v] came from cursors[of_cursor[v]]. With three cursors
    // whose middle one fails its check, of_cursor is {0, 2}, so a refusal of values[1] lands in
    // outcomes[2].
    std::vector<std::size_t> of_cursor;
    for (std::size_t i = 0; i < cursors.size(); ++i) {
        const KindCursor& cursor = cursors[i];
        // The examine functions take no sink: a rejected file is reported through its outcome
        // alone.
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
            outcomes[i] = refusal(SET, SET_FAILED, "making the path absolute", platform::error_from(error));
            continue;
        }
        values.emplace_back(std::string(found->second),
                            platform::RegistryValue{platform::RegistryValue::Type::string, path_text(absolute), 0});
        of_cursor.push_back(i);
    }
    // Reached with an empty run or when every cursor has failed already; the key is then never
    // opened.
    if (values.empty()) return outcomes;
    auto key = os().open_cursor_scheme();
    if (!key) {
        const Failure failure = refusal(SET, SET_FAILED, "opening Control Panel\\Cursors", key.error());
        // Only the cursors still waiting to be written get this failure; those rejected earlier
        // keep their own reason.
        for (const std::size_t i : of_cursor) outcomes[i] = failure;
        return outcomes;
    }
    const auto written = (*key)->set_values(values);
    for (std::size_t v = 0; v < values.size(); ++v) {
        const auto& [name, value] = values[v];
        // An entry that is set holds the error for that value; an empty one means the value was
        // written.
        if (written[v]) {
            outcomes[of_cursor[v]] = refusal(SET, SET_FAILED, "setting " + name, *written[v]);
        } else {
            sink.line("设置注册表: " + name + " = " + value.text);
        }
    }
    return outcomes;
}

// Refused values are reported as lines only; the outcome comes from opening the key and from the
// reload.
Outcome<void> empty_permanent_cursors(DiagnosticSink& lines) {
    {
        auto key = os().open_cursor_scheme();
        if (!key) return refused_step(lines, RESTORE, RESTORE_FAILED, "opening Control Panel\\Cursors", key.error());
        // A refused value does not stop the others.
        for (const CursorKind& kind : CURSOR_KINDS) {
            const std::string reg_name(kind.registry_value);
            if (auto write_failed = (*key)->set_string(reg_name, "")) {
                lines.line("恢复 " + reg_name + " 失败: " + error_text(*write_failed));
            } else {
                lines.line("恢复注册表: " + reg_name + " = ");
            }
        }
    }
    return reload_system_cursors_reporting("永久光标恢复成功，重启后生效", "注册表恢复成功，但系统通知失败", lines);
}

}  // namespace

Outcome<void> reload_system_cursors_reporting(std::string_view success, std::string_view notification_failed,
                                              DiagnosticSink& lines) {
    // The desktop's reason for a failed reload comes first: on X11 it names
    // the theme folder that could not be written or found.
    if (const auto failed = os().reload_system_cursors()) {
        lines.line("重新加载系统光标失败: " + error_text(*failed));
        lines.line(notification_failed);
        // Returns the desktop's failure itself, so the caller sees its kind and not just the
        // notification text.
        return platform::failure_of(*failed);
    }
    lines.line(success);
    return {};
}

bool reload_system_cursors_reporting(std::string_view success, std::string_view notification_failed) {
    StandardOutputSink lines;
    return reload_system_cursors_reporting(success, notification_failed, lines).ok();
}

Outcome<void> set_permanent_cursor(const std::filesystem::path& cursor_path, std::optional<std::uint32_t> cursor_type,
                                   DiagnosticSink& lines) {
    return guarded_step(lines, SET, SET_FAILED, [&] { return write_permanent_cursor(cursor_path, cursor_type, true, lines); });
}

Outcome<void> store_permanent_cursor(const std::filesystem::path& cursor_path, std::optional<std::uint32_t> cursor_type,
                                     DiagnosticSink& lines) {
    // Passing false leaves the reload to the caller, which can issue one after several stores.
    return guarded_step(lines, SET, SET_FAILED, [&] { return write_permanent_cursor(cursor_path, cursor_type, false, lines); });
}

Outcome<void> restore_permanent_cursor(DiagnosticSink& lines) {
    return guarded_step(lines, RESTORE, RESTORE_FAILED, [&] { return empty_permanent_cursors(lines); });
}

bool set_permanent_cursor(const std::filesystem::path& cursor_path, std::optional<std::uint32_t> cursor_type) {
    StandardOutputSink lines;
    // The third argument selects the overload that takes a sink, so this does not call itself.
    return set_permanent_cursor(cursor_path, cursor_type, lines).ok();
}

bool store_permanent_cursor(const std::filesystem::path& cursor_path, std::optional<std::uint32_t> cursor_type) {
    StandardOutputSink lines;
    return store_permanent_cursor(cursor_path, cursor_type, lines).ok();
}

// An exception discards the outcomes gathered so far, so every cursor gets the same failure,
// including those already checked. The result still has one entry per cursor.
std::vector<Outcome<void>> store_permanent_cursors(const std::vector<KindCursor>& cursors, DiagnosticSink& sink) {
    try {
        return store_run(cursors, sink);
    } catch (const std::exception& error) {
        // Standard error gets the exception's raw text, while the outcomes carry the readable
        // form: for std::bad_alloc, the prefix followed by 内存不足，无法完成这一步.
        report_error(SET, error.what());
        return std::vector<Outcome<void>>(
            cursors.size(), fail(FailureKind::refused_by_system, std::string(SET_FAILED) + exception_text(error)));
    }
}

bool restore_permanent_cursor() {
    StandardOutputSink lines;
    return restore_permanent_cursor(lines).ok();
}

}  // namespace quorvel
