/*
 * Checks `for_each_in_parallel` for its promises to callers: each index runs once, a thrown error
 * reaches the caller after running calls have finished, and nested loops stay on their thread. The
 * calls record what happened in atomics, or under a mutex, and the tests read it after the loop
 * returns or throws.
 */
#include "formats/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace quorvel;

TEST(Parallel, RunsEveryIndexOnceOverSeveralThreads) {
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{500}}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> runs(count);
        std::atomic<std::size_t> started{0};
        std::mutex lock;
        std::set<std::thread::id> threads;
        for_each_in_parallel(count, [&](std::size_t i) {
            ++started;
            ++runs[i];
            {
                // The set is shared by the threads and has no locking of its own.
                const std::lock_guard hold(lock);
                threads.insert(std::this_thread::get_id());
            }
            // The first call holds its thread until another call has begun,
            // which only another thread can do (a starting thread can be slow).
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            // With one call or one thread no second call could begin meanwhile, so neither waits;
            // the deadline keeps a fault from hanging the test.
            while (i == 0 && count > 1 && parallel_threads() > 1 && started < 2 &&
                   std::chrono::steady_clock::now() < give_up) {
                std::this_thread::yield();
            }
        });
        for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i], 1) << i;
        if (count > 1 && parallel_threads() > 1) {
            EXPECT_GT(threads.size(), 1u);
        }
    }
}

TEST(Parallel, AFailureStopsTheCallsNotYetStartedAndIsThrownAgain) {
    std::atomic<int> ran{0}, running{0}, left_running{0};
    const auto work = [&](std::size_t i) {
        ++ran;
        ++running;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        // Counted down before the throw, so the failing call does not itself look like one left
        // running.
        --running;
        if (i == 3) throw std::runtime_error("frame 3");
    };
    try {
        for_each_in_parallel(200, work);
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "frame 3");
        // Read at once in the handler: a call still running here would be using this test's local
        // variables after the loop had given up.
        left_running = running.load();
    }
    EXPECT_EQ(left_running, 0);
    EXPECT_GE(ran, 4);
    // Reaching 200 would mean the failure had stopped nothing.
    EXPECT_LT(ran, 200);
}

TEST(Parallel, WorkInsideWorkStaysOnItsThread) {
    std::atomic<int> elsewhere{0}, inner{0};
    for_each_in_parallel(4, [&](std::size_t) {
        const auto outer = std::this_thread::get_id();
        for_each_in_parallel(8, [&](std::size_t) {
            ++inner;
            if (std::this_thread::get_id() != outer) ++elsewhere;
        });
    });
    // 4 outer calls of 8 inner ones each.
    EXPECT_EQ(inner, 32);
    EXPECT_EQ(elsewhere, 0);
}
