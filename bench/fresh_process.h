#pragma once

// Runs a measurement in a new run of the bench program itself, so that memory
// the input generation or an earlier run freed but kept cannot hide its peak.
// The new run is started as `<program> <mode> <argument>` and prints
// "<ms> <peak MB>" on its standard output. Linux only, like the benches that
// measure memory.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace quorvel::bench {

struct Measure {
    double ms = 1e300;
    double peak_mb = 0;  // above what was resident before
};

// The best time and the highest peak of `runs` runs.
inline Measure measure_in_fresh_process(const char* mode, const std::string& argument, int runs) {
    Measure best;
    for (int run = 0; run < runs; ++run) {
        int channel[2];
        if (pipe(channel) != 0) std::abort();
        const pid_t child = fork();
        if (child == 0) {
            dup2(channel[1], STDOUT_FILENO);
            execl("/proc/self/exe", "bench", mode, argument.c_str(), nullptr);
            _exit(127);
        }
        close(channel[1]);
        char text[128] = {};
        const ssize_t count = read(channel[0], text, sizeof text - 1);
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        Measure one;
        if (count <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
            std::sscanf(text, "%lf %lf", &one.ms, &one.peak_mb) != 2) {
            std::fprintf(stderr, "%s %s failed\n", mode, argument.c_str());
            std::exit(1);
        }
        best.ms = std::min(best.ms, one.ms);
        best.peak_mb = std::max(best.peak_mb, one.peak_mb);
    }
    return best;
}

}  // namespace quorvel::bench
