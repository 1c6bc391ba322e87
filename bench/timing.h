#pragma once

// Timing for the benchmarks: wall-clock time, and the processor time of this
// process, which a machine busy with other work disturbs far less. Each is
// the best of the runs timed.

#include <algorithm>
#include <chrono>
#include <ctime>

namespace quorvel::bench {

struct Timing {
    double wall_ms = 1e300;
    double cpu_ms = 1e300;
};

// Runs `work` once and keeps its times in `best` where they are better.
template <typename Work>
void time_best(Timing& best, Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpu_start = std::clock();
    work();
    const double cpu = static_cast<double>(std::clock() - cpu_start) * 1000.0 / CLOCKS_PER_SEC;
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;
    best.wall_ms = std::min(best.wall_ms, wall.count());
    best.cpu_ms = std::min(best.cpu_ms, cpu);
}

template <typename Work>
Timing best_of_runs(int runs, Work&& work) {
    Timing best;
    for (int run = 0; run < runs; ++run) time_best(best, work);
    return best;
}

}  // namespace quorvel::bench
