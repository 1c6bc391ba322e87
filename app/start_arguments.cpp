/*
 * Sorts the start-up texts by whether each original pointer is still in the argv Qt left, and
 * keeps one result for later readers.
 */
#include "app/start_arguments.h"

#include <algorithm>
#include <utility>

namespace quorvel {

namespace {

StartArguments kept;

}  // namespace

StartArguments sort_start_arguments(const std::vector<char*>& before, int argc, char** argv,
                                    const std::vector<std::string>& system) {
    const bool aligned = system.size() == before.size();
    // With argc 0 both ends equal argv, so the search range is empty instead of running backwards.
    char** const left_begin = argv + std::min(argc, 1);
    char** const left_end = argv + argc;
    StartArguments sorted;
    // Entry 0 is the program as it was started; a new run names itself.
    for (std::size_t i = 1; i < before.size(); ++i) {
        std::string text = aligned ? system[i] : std::string(before[i]);
        // Compares pointers, not text, so a repeated argument is sorted by its own entry.
        const bool left = std::find(left_begin, left_end, before[i]) != left_end;
        (left ? sorted.own : sorted.qt_options).push_back(std::move(text));
    }
    return sorted;
}

void keep_start_arguments(StartArguments arguments) { kept = std::move(arguments); }

const StartArguments& start_arguments() { return kept; }

}  // namespace quorvel
