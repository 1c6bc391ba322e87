#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace quorvel {

// Why a step did not give its value. The kinds keep the user's limits apart
// from damage in the input, so a caller decides on the kind and never on the
// wording of the text.
enum class FailureKind {
    cut_short,          // the input stops before its structure says it ends
    too_large,          // past one of the program's limits (pixels, bytes, counts)
    damaged,            // the structure contradicts itself
    unsupported,        // well formed, but a form this program does not read
    not_found,          // a file, folder or entry that is not there
    access_denied,      // the system refused for lack of rights
    no_space,           // the disk or a quota is full
    refused_by_system,  // any other refusal of a system call
    cancelled,          // the user stopped it
    changed_on_disk,    // what was to be replaced changed since it was read
};

// A failure: its kind, the text a person reads (in the program's own words,
// the reason after the subject, without a final full stop), and the system's
// code where one caused it (errno, or GetLastError on Windows), else 0.
struct Failure {
    FailureKind kind = FailureKind::damaged;
    std::string text;
    int system_code = 0;
};

// A value, or the failure that prevented it.
template <typename T>
class [[nodiscard]] Outcome {
public:
    Outcome(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Outcome(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(state_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(state_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Failure& failure() const {
        assert(!ok());
        return std::get<1>(state_);
    }

private:
    std::variant<T, Failure> state_;
};

// A step that gives no value: done, or the failure that stopped it.
template <>
class [[nodiscard]] Outcome<void> {
public:
    Outcome() = default;
    Outcome(Failure failure) : failure_(std::move(failure)) {}

    bool ok() const { return !failure_; }
    explicit operator bool() const { return ok(); }
    const Failure& failure() const {
        assert(!ok());
        return *failure_;
    }

private:
    std::optional<Failure> failure_;
};

inline Failure fail(FailureKind kind, std::string text, int system_code = 0) {
    return Failure{kind, std::move(text), system_code};
}

}  // namespace quorvel
