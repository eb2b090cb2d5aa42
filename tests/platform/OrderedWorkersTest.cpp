#include "platform/OrderedWorkers.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// No thread at all stands for a system that gave none: the owner does every job.
const int threadCounts[] = {0, 1, 4};

TEST(OrderedWorkers, ResultsComeInTheOrderTheJobsWereGiven)
{
    for (const int threads : threadCounts) {
        OrderedWorkers<int, int> workers(threads, [](int& job) { return job * job; });
        std::vector<int> taken;
        for (int job = 0; job < 200; ++job) {
            workers.add(job);
            // Taken while later jobs are still being given, as a reading does.
            if (workers.pending() > 8)
                taken.push_back(workers.takeOldest().result);
        }
        while (workers.pending() > 0)
            taken.push_back(workers.takeOldest().result);
        ASSERT_EQ(taken.size(), 200u) << threads;
        for (int job = 0; job < 200; ++job)
            EXPECT_EQ(taken[size_t(job)], job * job) << threads;
    }
}

// A job whose work throws (out of memory, say) must not end the program from a
// worker thread: its taker gets the exception, and the later jobs their results.
TEST(OrderedWorkers, WhatAJobThrowsIsThrownToItsTaker)
{
    for (const int threads : threadCounts) {
        OrderedWorkers<int, int> workers(threads, [](int& job) {
            if (job == 3)
                throw std::runtime_error("no room");
            return job + 100;
        });
        for (int job = 0; job < 6; ++job)
            workers.add(job);
        for (int job = 0; job < 3; ++job)
            EXPECT_EQ(workers.takeOldest().result, job + 100) << threads;
        EXPECT_THROW(workers.takeOldest(), std::runtime_error) << threads;
        EXPECT_EQ(workers.takeOldest().result, 104) << threads;
        EXPECT_EQ(workers.takeOldest().result, 105) << threads;
        EXPECT_EQ(workers.pending(), 0u) << threads;
    }
}

} // namespace
