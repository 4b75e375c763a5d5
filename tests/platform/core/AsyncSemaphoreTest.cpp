/*
 * Checks that an asynchronous semaphore hands its permit on in the order of asking, using virtual
 * time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Async.h"
#include "platform/core/AsyncSemaphore.h"
#include "platform/core/FrameLoop.h"

namespace {

Task<void> Hold(AsyncSemaphore& semaphore, int id, double seconds, std::vector<int>& log)
{
    co_await semaphore.WaitAsync();
    log.push_back(id);
    co_await Async::Delay(seconds);
    log.push_back(-id);
    semaphore.Release();
}

} // namespace

TEST(AsyncSemaphore, OnePermitRunsHoldersOneAfterAnotherInTheOrderTheyAsked)
{
    FrameLoop::UseVirtualClock();
    AsyncSemaphore semaphore(1);
    std::vector<int> log;
    auto a = Hold(semaphore, 1, 1.0, log);
    auto b = Hold(semaphore, 2, 1.0, log);
    auto c = Hold(semaphore, 3, 1.0, log);
    // The first call runs up to its delay at once and holds the permit, leaving two in line.
    EXPECT_EQ(semaphore.Waiting(), 2u);
    // Three holds of one second end by 3.0, so 3.5 leaves a margin.
    FrameLoop::RunFor(3.5);
    EXPECT_TRUE(c.IsCompleted());
    EXPECT_EQ(log, (std::vector<int>{1, -1, 2, -2, 3, -3}));
    EXPECT_EQ(semaphore.CurrentCount(), 1);
}
