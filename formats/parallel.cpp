/*
 * Hands out indexes from one shared atomic counter, so a thread that draws quick items takes more
 * of them. The calling thread works beside its helpers and joins them before returning, because
 * they use its local counter, lock and stored exception by reference. A per-thread flag turns
 * nested calls into a plain loop.
 */
#include "formats/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace quorvel {

namespace {

thread_local bool inside_parallel_work = false;

}  // namespace

std::size_t parallel_threads() {
#if defined(__linux__)
    // The processors this process may run on (taskset, a container's
    // share), where the standard library counts all the machine has.
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return static_cast<std::size_t>(std::max(1, CPU_COUNT(&allowed)));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

void for_each_in_parallel(std::size_t count, const std::function<void(std::size_t)>& work) {
    // With 3 items and 8 processors this gives 3 threads; a count of 0 gives 0, and the loop below
    // does nothing.
    const std::size_t threads = inside_parallel_work ? 1 : std::min(count, parallel_threads());
    if (threads <= 1) {
        for (std::size_t i = 0; i < count; ++i) work(i);
        return;
    }
    std::atomic<std::size_t> next{0};
    std::exception_ptr first_failure;
    std::mutex failure_lock;
    const auto take_turns = [&] {
        inside_parallel_work = true;
        for (std::size_t i; (i = next.fetch_add(1)) < count;) {
            try {
                work(i);
            } catch (...) {
                // Later fetch_add calls return at least count, which ends each thread's loop.
                next = count;
                const std::lock_guard lock(failure_lock);
                if (!first_failure) first_failure = std::current_exception();
            }
        }
        inside_parallel_work = false;
    };
    std::vector<std::thread> helpers;
    // Reserved before any thread starts, so emplace_back never reallocates while helpers run.
    helpers.reserve(threads - 1);
    for (std::size_t t = 1; t < threads; ++t) {
        // Without another thread the work still gets done, on fewer.
        try {
            helpers.emplace_back(take_turns);
        } catch (const std::system_error&) {
            break;
        }
    }
    take_turns();
    for (std::thread& helper : helpers) helper.join();
    // Needs no lock, since the joins order the helpers' writes before this read.
    if (first_failure) std::rethrow_exception(first_failure);
}

}  // namespace quorvel
