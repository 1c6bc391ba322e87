#include "engine/scheme_steps.h"

#include <exception>
#include <string>

namespace quorvel {

namespace {

// The system's code and text or, without a code, the program's own words.
std::string reason_of(const platform::Error& error) { return error.code == 0 ? error.message : error_text(error); }

}  // namespace

Failure refusal(std::string_view operation, std::string_view prefix, std::string_view step,
                const platform::Error& error) {
    report_error(operation, std::string(step) + " failed with error " + std::to_string(error.code) + ": " +
                                error.message);
    return fail(error.kind, error.access_denied ? std::string(RIGHTS_REFUSED) : std::string(prefix) + reason_of(error),
                error.code);
}

Failure refused_step(DiagnosticSink& lines, std::string_view operation, std::string_view prefix, std::string_view step,
                     const platform::Error& error) {
    lines.line(refusal(operation, prefix, step, error).text);
    return fail(error.kind, reason_of(error), error.code);
}

Outcome<void> guarded_step(DiagnosticSink& lines, std::string_view operation, std::string_view prefix,
                           const std::function<Outcome<void>()>& run) {
    try {
        return run();
    } catch (const std::exception& error) {
        lines.line(std::string(prefix) + exception_text(error));
        report_error(operation, error.what());
        return fail(FailureKind::refused_by_system, exception_text(error));
    }
}

}  // namespace quorvel
