#include "engine/named_scheme.h"

#include "engine/cursor_kinds.h"
#include "engine/cursor_scheme.h"
#include "engine/diagnostics.h"
#include "engine/scheme_steps.h"
#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace quorvel {

namespace {

using platform::Error;
using platform::RegistryKey;
using platform::RegistryValue;
using platform::Result;
using platform::os;

// Beside the kinds' values, the key's default value names the chosen scheme
// and "Scheme Source" says whose it is.
constexpr char CHOSEN_SCHEME[] = "";
constexpr char SCHEME_SOURCE[] = "Scheme Source";
constexpr std::uint32_t USER_SCHEME = 1;
constexpr std::uint32_t SYSTEM_SCHEME = 2;
constexpr char SYSTEM_DEFAULT_SCHEME[] = "Windows Default";
// Written last into the kept scheme: without it, keeping was cut short.
constexpr char KEPT_WHOLE[] = "Kept whole";
const RegistryValue KEPT_WHOLE_MARK{RegistryValue::Type::dword, {}, 1};
// Says the pointer size was kept too, present or absent: a scheme kept by a
// version that never changed the size lacks it, and the way back then leaves
// the size alone.
constexpr char SIZE_KEPT[] = "Pointer size kept";
const RegistryValue SIZE_KEPT_MARK{RegistryValue::Type::dword, {}, 1};

std::vector<std::string> kept_value_names() {
    std::vector<std::string> names;
    for (const CursorKind& kind : CURSOR_KINDS) names.emplace_back(kind.registry_value);
    names.emplace_back(CHOSEN_SCHEME);
    names.emplace_back(SCHEME_SOURCE);
    names.emplace_back(platform::POINTER_SIZE_VALUE);
    return names;
}

std::string shown_name(const std::string& value_name) { return value_name.empty() ? "(默认)" : value_name; }

std::string shown_value(const RegistryValue& value) {
    return value.type == RegistryValue::Type::dword ? std::to_string(value.number) : value.text;
}

// A failed step of an operation: its line, the details on the error stream.
struct Failed {
    std::string step;
    Error error;
};

Failure report(DiagnosticSink& lines, std::string_view operation, std::string_view prefix, const Failed& failed) {
    return refused_step(lines, operation, prefix, failed.step, failed.error);
}

// The kept scheme, when one was kept whole.
std::optional<Failed> open_kept(std::unique_ptr<RegistryKey>& kept) {
    auto opened = os().open_original_scheme(false);
    if (!opened) return Failed{"opening the kept scheme", opened.error()};
    kept = std::move(*opened);
    if (!kept) return std::nullopt;
    // A mark that cannot be read, or is not the one written, is no mark:
    // what is there is no scheme of the user's, and is taken again or dropped.
    auto mark = kept->value(KEPT_WHOLE);
    if (!mark || *mark != std::optional(KEPT_WHOLE_MARK)) kept.reset();
    return std::nullopt;
}

std::optional<Failed> copy_current_scheme() {
    auto scheme = os().open_cursor_scheme();
    if (!scheme) return Failed{"opening Control Panel\\Cursors", scheme.error()};
    auto kept = os().open_original_scheme(true);
    if (!kept) return Failed{"creating the kept scheme", kept.error()};
    for (const std::string& name : kept_value_names()) {
        auto value = (*scheme)->value(name);
        if (!value) return Failed{"reading " + shown_name(name), value.error()};
        // A value the key lacks is kept as lacking, and taken away again.
        if (!*value) continue;
        if (auto failed = (*kept)->set_value(name, **value)) return Failed{"keeping " + shown_name(name), *failed};
    }
    if (auto failed = (*kept)->set_value(SIZE_KEPT, SIZE_KEPT_MARK)) return Failed{"marking the kept size", *failed};
    if (auto failed = (*kept)->set_value(KEPT_WHOLE, KEPT_WHOLE_MARK)) {
        return Failed{"marking the kept scheme", *failed};
    }
    return std::nullopt;
}

Result<bool> size_kept(RegistryKey& kept) {
    auto mark = kept.value(SIZE_KEPT);
    if (!mark) return mark.error();
    return *mark == std::optional(SIZE_KEPT_MARK);
}

// A scheme kept before the program changed the pointer size lacks the size;
// the size is still the user's own then, since nothing of the program's
// wrote it, and is kept beside the scheme now.
std::optional<Failed> keep_size_beside(RegistryKey& kept) {
    auto already = size_kept(kept);
    if (!already) return Failed{"reading the kept size's mark", already.error()};
    if (*already) return std::nullopt;
    auto scheme = os().open_cursor_scheme();
    if (!scheme) return Failed{"opening Control Panel\\Cursors", scheme.error()};
    auto size = (*scheme)->value(platform::POINTER_SIZE_VALUE);
    if (!size) return Failed{std::string("reading ") + platform::POINTER_SIZE_VALUE, size.error()};
    const auto failed = *size ? kept.set_value(platform::POINTER_SIZE_VALUE, **size)
                              : kept.delete_value(platform::POINTER_SIZE_VALUE);
    if (failed) return Failed{std::string("keeping ") + platform::POINTER_SIZE_VALUE, *failed};
    if (auto marked = kept.set_value(SIZE_KEPT, SIZE_KEPT_MARK)) return Failed{"marking the kept size", *marked};
    return std::nullopt;
}

constexpr std::string_view KEEP = "keep_original_cursor_scheme";
constexpr std::string_view KEEP_FAILED = "保存原来的光标方案失败: ";

Outcome<void> keep_scheme(DiagnosticSink& lines) {
    {
        std::unique_ptr<RegistryKey> kept;
        if (auto failed = open_kept(kept)) return report(lines, KEEP, KEEP_FAILED, *failed);
        if (kept) {
            if (auto failed = keep_size_beside(*kept)) return report(lines, KEEP, KEEP_FAILED, *failed);
            return {};
        }
    }
    // Whatever an interrupted run left is no scheme of the user's.
    if (auto failed = os().delete_original_scheme()) return report(lines, KEEP, KEEP_FAILED, {"tidying", *failed});
    if (auto failed = copy_current_scheme()) {
        (void)os().delete_original_scheme();
        return report(lines, KEEP, KEEP_FAILED, *failed);
    }
    lines.line("已保存原来的光标方案");
    return {};
}

std::optional<Failed> write_named_scheme(const std::string& scheme_name, const std::set<std::uint32_t>& applied,
                                         DiagnosticSink& lines) {
    auto scheme = os().open_cursor_scheme();
    if (!scheme) return Failed{"opening Control Panel\\Cursors", scheme.error()};
    std::string cursors;
    for (const std::uint32_t id : SCHEME_ROLE_ORDER) {
        if (id != SCHEME_ROLE_ORDER.front()) cursors += ',';
        if (!applied.contains(id)) continue;
        const std::string reg_name(cursor_registry_map().at(id));
        auto value = (*scheme)->value(reg_name);
        if (!value) return Failed{"reading " + reg_name, value.error()};
        if (!*value || (*value)->type == RegistryValue::Type::dword) continue;
        // The list has no way to quote a comma: such a path would be read
        // back as two.
        if ((*value)->text.find(',') != std::string::npos) {
            return Failed{"listing " + reg_name, Error{0, "路径含有逗号，无法列入方案: " + (*value)->text}};
        }
        cursors += (*value)->text;
    }
    auto schemes = os().open_named_schemes();
    if (!schemes) return Failed{"opening Control Panel\\Cursors\\Schemes", schemes.error()};
    if (auto failed = (*schemes)->set_value(scheme_name, RegistryValue{RegistryValue::Type::expand_string, cursors, 0})) {
        return Failed{"setting Schemes\\" + scheme_name, *failed};
    }
    lines.line("设置注册表: Schemes\\" + scheme_name + " = " + cursors);
    if (auto failed = (*scheme)->set_string(CHOSEN_SCHEME, scheme_name)) return Failed{"setting (default)", *failed};
    lines.line("设置注册表: (默认) = " + scheme_name);
    if (auto failed = (*scheme)->set_value(SCHEME_SOURCE, RegistryValue{RegistryValue::Type::dword, {}, USER_SCHEME})) {
        return Failed{"setting Scheme Source", *failed};
    }
    lines.line("设置注册表: Scheme Source = " + std::to_string(USER_SCHEME));
    return std::nullopt;
}

// Every value of the kept scheme, or of the system's default one, back in
// the cursor scheme; a refused value does not stop the others.
std::optional<Failed> put_back(bool& all_put_back, DiagnosticSink& lines) {
    std::unique_ptr<RegistryKey> kept;
    if (auto failed = open_kept(kept)) return failed;
    auto scheme = os().open_cursor_scheme();
    if (!scheme) return Failed{"opening Control Panel\\Cursors", scheme.error()};
    bool size_was_kept = false;
    if (kept) {
        auto marked = size_kept(*kept);
        if (!marked) return Failed{"reading the kept size's mark", marked.error()};
        size_was_kept = *marked;
    }
    all_put_back = true;
    for (const std::string& name : kept_value_names()) {
        // A size nobody kept was never changed by the program, and stays.
        if (name == platform::POINTER_SIZE_VALUE && !size_was_kept) continue;
        std::optional<RegistryValue> value;
        if (kept) {
            auto found = kept->value(name);
            if (!found) return Failed{"reading the kept " + shown_name(name), found.error()};
            value = *found;
        } else if (name == SCHEME_SOURCE) {
            value = RegistryValue{RegistryValue::Type::dword, {}, SYSTEM_SCHEME};
        } else {
            value = RegistryValue{RegistryValue::Type::string, name.empty() ? SYSTEM_DEFAULT_SCHEME : "", 0};
        }
        const auto failed = value ? (*scheme)->set_value(name, *value) : (*scheme)->delete_value(name);
        if (failed) {
            lines.line("恢复 " + shown_name(name) + " 失败: " + error_text(*failed));
            all_put_back = false;
        } else {
            lines.line("恢复注册表: " + shown_name(name) + " = " + (value ? shown_value(*value) : ""));
        }
    }
    return std::nullopt;
}

}  // namespace

Outcome<void> keep_original_cursor_scheme(DiagnosticSink& lines) {
    return guarded_step(lines, KEEP, KEEP_FAILED, [&] { return keep_scheme(lines); });
}

Outcome<void> save_named_scheme(const std::string& scheme_name, const std::set<std::uint32_t>& applied, bool reload,
                                DiagnosticSink& lines) {
    constexpr std::string_view operation = "save_named_scheme";
    constexpr std::string_view prefix = "保存光标方案失败: ";
    return guarded_step(lines, operation, prefix, [&]() -> Outcome<void> {
        // The default value of the schemes key is no scheme.
        if (scheme_name.empty()) return report(lines, operation, prefix, {"naming", Error{0, "方案名称为空"}});
        if (auto failed = write_named_scheme(scheme_name, applied, lines)) return report(lines, operation, prefix, *failed);
        if (!reload) return {};
        return reload_system_cursors_reporting("光标方案 " + scheme_name + " 已保存", "注册表设置成功，但系统通知失败",
                                               lines);
    });
}

Outcome<void> restore_original_cursor_scheme(DiagnosticSink& lines) {
    constexpr std::string_view operation = "restore_original_cursor_scheme";
    constexpr std::string_view prefix = "恢复原来的光标方案失败: ";
    return guarded_step(lines, operation, prefix, [&]() -> Outcome<void> {
        bool all_put_back = false;
        if (auto failed = put_back(all_put_back, lines)) return report(lines, operation, prefix, *failed);
        // Kept until every value is back, so another try can finish the job.
        if (all_put_back) {
            if (auto failed = os().delete_original_scheme()) {
                return report(lines, operation, prefix, {"dropping the kept scheme", *failed});
            }
        }
        const Outcome<void> reloaded =
            reload_system_cursors_reporting("原来的光标方案已恢复", "注册表恢复成功，但系统通知失败", lines);
        if (!all_put_back) return fail(FailureKind::refused_by_system, "原来的光标方案未能全部恢复");
        return reloaded;
    });
}

bool keep_original_cursor_scheme() {
    StandardOutputSink lines;
    return keep_original_cursor_scheme(lines).ok();
}

bool save_named_scheme(const std::string& scheme_name, const std::set<std::uint32_t>& applied, bool reload) {
    StandardOutputSink lines;
    return save_named_scheme(scheme_name, applied, reload, lines).ok();
}

bool restore_original_cursor_scheme() {
    StandardOutputSink lines;
    return restore_original_cursor_scheme(lines).ok();
}

}  // namespace quorvel
