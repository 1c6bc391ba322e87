#pragma once

// Work spread over the processor's cores, for jobs that share nothing but
// what they read: the sizes of one cursor frame, the frames of an animation.

#include <cstddef>
#include <functional>

namespace quorvel {

// The threads that run at once on this machine, at least one.
std::size_t parallel_threads();

// Runs work(0) to work(count - 1), each once, over up to parallel_threads()
// threads, the calling one among them, and returns when all have finished.
// After a call throws, no further call starts, and the exception is thrown
// again here once those already running have finished. A call made from
// inside such work runs on its own thread only: the cores are already busy.
void for_each_in_parallel(std::size_t count, const std::function<void(std::size_t)>& work);

}  // namespace quorvel
