#pragma once

// How the operations on the cursor scheme (the permanent cursors, named
// schemes, the pointer size) tell a step that failed, in one place.

#include "engine/diagnostics.h"
#include "formats/outcome.h"
#include "platform/error.h"

#include <functional>
#include <string_view>

namespace quorvel {

// Tells `lines` why `step` of `operation` failed: the rights line when the
// system refused for lack of rights, else `prefix` and the reason, the
// system's code and text or, without a code, the program's own words; and
// the step with the error on the error stream. The failure, of the error's
// kind, its text the reason.
Failure refused_step(DiagnosticSink& lines, std::string_view operation, std::string_view prefix, std::string_view step,
                     const platform::Error& error);

// refused_step for a caller that tells the line itself, later and beside
// others': the failure's text is the line, nothing is written to a sink.
Failure refusal(std::string_view operation, std::string_view prefix, std::string_view step,
                const platform::Error& error);

// Runs `run`; an exception thrown from below (running out of memory) ends
// the operation as a failure told with `prefix`.
Outcome<void> guarded_step(DiagnosticSink& lines, std::string_view operation, std::string_view prefix,
                           const std::function<Outcome<void>()>& run);

// The line of a refusal for lack of rights to the cursor scheme.
inline constexpr std::string_view RIGHTS_REFUSED = "权限不足，需要管理员权限来修改注册表";

}  // namespace quorvel
