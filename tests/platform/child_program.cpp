/*
 * Runs one small task chosen by the second argument and reports through a file and the exit code.
 * Code 0 means done, 1 a file that failed, 2 an unknown task or wrong argument count, and 3 a
 * replacement that did not start.
 */
#include "tests/platform/child_program.h"

#include "platform/files.h"
#include "platform/platform.h"
#include "platform/utf8.h"

#include <chrono>
#include <fstream>
#include <thread>

int run_child_program(const std::vector<std::string>& arguments) {
    if (arguments.size() >= 3 && arguments[1] == "write") {
        std::ofstream out(quorvel::platform::path_from_utf8(arguments[2]), std::ios::binary);
        for (std::size_t i = 3; i < arguments.size(); ++i) out << arguments[i] << '\n';
        return out ? 0 : 1;
    }
    if (arguments.size() >= 3 && arguments[1] == "own-arguments") {
        const auto own = quorvel::platform::process_arguments();
        std::ofstream out(quorvel::platform::path_from_utf8(arguments[2]), std::ios::binary);
        for (std::size_t i = 1; i < own.size(); ++i) out << own[i] << '\n';
        return out ? 0 : 1;
    }
    if (arguments.size() >= 3 && arguments[1] == "replace") {
        // The new run writes the rest of the arguments, as "write" does.
        auto& os = quorvel::platform::native();
        std::vector<std::string> next{arguments[0], "write"};
        // Copies from FILE onward: "replace F a" becomes "write F a".
        next.insert(next.end(), arguments.begin() + 2, arguments.end());
        os.replace_process(os.executable_path(), next);
        return 3;  // only when the new run could not start
    }
    if (arguments.size() == 4 && arguments[1] == "sleep") {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(arguments[2])));
        // Created only after the sleep, so a missing file shows that the process was stopped in
        // time.
        std::ofstream(quorvel::platform::path_from_utf8(arguments[3])) << "still running\n";
        return 0;
    }
    if (arguments.size() == 3 && arguments[1] == "hold-scratch") {
        auto scratch = quorvel::platform::ScratchFile::create(quorvel::platform::path_from_utf8(arguments[2]), ".cur");
        if (!scratch) return 1;
        const std::uint8_t frame[] = {'f', 'r', 'a', 'm', 'e'};
        // fill returns an error, so true means failure.
        if (scratch->fill(frame)) return 1;
        // Keeps the scratch file's owner alive long enough to be examined or killed.
        std::this_thread::sleep_for(std::chrono::seconds(60));
        return 0;
    }
    return 2;
}
