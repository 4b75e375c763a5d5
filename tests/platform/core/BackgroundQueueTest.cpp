#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "platform/core/BackgroundQueue.h"

// A job's captures (a step's completion, the client it reaches) are released before the
// job counts as done: a caller that waited for the queue to go idle, or a frame that
// stopped waiting for busy workers, must not find them still held by the worker.
TEST(BackgroundQueue, AJobsCapturesAreReleasedBeforeItCountsAsDone)
{
    BackgroundQueue queue(1);
    std::atomic<long> busyAtRelease{-1};
    std::weak_ptr<int> watch;
    {
        std::shared_ptr<int> held(new int(0), [&](int* p) {
            busyAtRelease = static_cast<long>(BackgroundQueue::BusyJobs());
            delete p;
        });
        watch = held;
        // The job is the only owner: were this scope to keep a copy, a worker done
        // before it ends would leave the release to this thread.
        queue.Post([held = std::move(held)] { ++*held; });
    }
    queue.WaitIdle();
    EXPECT_TRUE(watch.expired()) << "the worker still holds what the job captured";
    EXPECT_EQ(busyAtRelease, 1) << "the job counted as done before its captures went";
    EXPECT_EQ(BackgroundQueue::BusyJobs(), 0u);
}
