/*
 * Checks coroutine tasks against a virtual clock: delays, awaiting, cancellation, time limits,
 * joining, worker threads and the freeing of suspended frames. A routine runs at its call up to
 * its first unfinished wait, and after that goes on only when frames are run, a token is cancelled
 * or a worker's result is taken in. The tests therefore start a task, run a known stretch of
 * frames and look at its state. The frame loop, the timers and the count of suspended frames are
 * shared by the whole process, so the fixture sets the clock anew for each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Async.h"
#include "platform/core/CancellationTokenSource.h"
#include "platform/core/EngineTime.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/TimeoutException.h"
#include "tests/support/LogCapture.h"

namespace {

class TaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // At 60 frames a second, with the first frame at time 0, the Nth frame after this one
        // stands at N/60 seconds.
        FrameLoop::UseVirtualClock(60);
        FrameLoop::RunFrame(); // time 0
    }
};

Task<int> AddLater(int a, int b, double seconds)
{
    co_await Async::Delay(seconds);
    co_return a + b;
}

Task<void> Record(std::vector<std::string>& log, CancellationToken token)
{
    log.push_back("start");
    try {
        co_await Async::Delay(2.0, token);
        log.push_back("after delay");
    } catch (const OperationCanceledException&) {
        log.push_back("cancelled");
        // Rethrown so that the task itself ends as cancelled; if the exception stopped here, the
        // task would count as completed successfully.
        throw;
    }
}

Task<void> Fail()
{
    co_await Async::Delay(0.5);
    throw std::runtime_error("boom");
}

} // namespace

TEST_F(TaskTest, DelayResumesOnTheFrameThatReachesItsTime)
{
    double resumedAt = -1;
    auto body = [&]() -> Task<void> {
        co_await Async::Delay(1.0);
        resumedAt = EngineTime::Time();
    };
    auto task = body();
    FrameLoop::RunFrames(59); // t = 59/60
    EXPECT_FALSE(task.IsCompleted());
    // The 60th frame stands at 60/60 = 1.0, the first time that reaches the delay.
    FrameLoop::RunFrames(1);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_DOUBLE_EQ(resumedAt, 1.0);
}

TEST_F(TaskTest, AwaitingATaskGivesItsValue)
{
    int result = 0;
    auto outer = [&]() -> Task<void> { result = co_await AddLater(2, 3, 0.25); };
    auto task = outer();
    FrameLoop::RunFor(0.5);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(result, 5);
}

TEST_F(TaskTest, CancellationEndsTheDelayAtOnceAndIsNotLoggedAsAFailure)
{
    LogCapture log;
    std::vector<std::string> steps;
    CancellationTokenSource cts;
    {
        auto task = Record(steps, cts.Token());
        FrameLoop::RunFor(1.0);
        cts.Cancel();
        // No frame runs between the cancel and this check, so Cancel itself must resume the
        // routine and carry it to its end.
        EXPECT_TRUE(task.IsCanceled());
    }
    // Time goes from 1.0 to about 3.0, past the 2.0 at which the delay was due; a wait still alive
    // would add "after delay".
    FrameLoop::RunFor(2.0);
    EXPECT_EQ(steps, (std::vector<std::string>{"start", "cancelled"}));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(TaskTest, AlreadyCancelledTokenNeverStartsTheWait)
{
    std::vector<std::string> steps;
    CancellationTokenSource cts;
    cts.Cancel();
    auto task = Record(steps, cts.Token());
    EXPECT_TRUE(task.IsCanceled());
    // The delay must throw before it makes a timer, since a timer left behind would keep a
    // finished wait pending.
    EXPECT_EQ(Timers::Count(), 0u);
}

TEST_F(TaskTest, UnobservedFailureIsLoggedOnceAndObservedFailureIsNot)
{
    LogCapture log;
    // The failure comes at 0.5 seconds with nobody awaiting the task, so the log is the one place
    // where it can show.
    Fail().Forget();
    FrameLoop::RunFor(1.0);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("boom"), std::string::npos);

    bool caught = false;
    auto watcher = [&]() -> Task<void> {
        try {
            co_await Fail();
        } catch (const std::runtime_error&) {
            caught = true;
        }
    };
    watcher().Forget();
    FrameLoop::RunFor(1.0);
    EXPECT_TRUE(caught);
    // The capture spans both halves: the count stays at the one entry of the forgotten task, as
    // the second failure went to the routine that awaited it.
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(TaskTest, TimeoutFailsASlowStepAndPassesAFastOne)
{
    // Both limits are 2.0 seconds: the first step needs 5.0 and runs out of time, the second needs
    // 1.0 and hands on its value, 1 + 2 = 3.
    auto slow = Async::Timeout(AddLater(1, 1, 5.0), 2.0);
    auto fast = Async::Timeout(AddLater(1, 2, 1.0), 2.0);
    FrameLoop::RunFor(2.5);
    ASSERT_TRUE(slow.IsFaulted());
    EXPECT_THROW(slow.Result(), TimeoutException);
    ASSERT_TRUE(fast.IsCompletedSuccessfully());
    EXPECT_EQ(fast.Result(), 3);
    // The slow step finishing later changes nothing and logs nothing.
    LogCapture log;
    // This runs from 2.5 to 6.5 seconds, past the 5.0 at which the timed-out step ends by itself.
    FrameLoop::RunFor(4.0);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(TaskTest, ACancelledTokenTakesTheTimeLimitAway)
{
    CancellationTokenSource owner;
    auto waiting = Async::Timeout(AddLater(2, 2, 5.0), 2.0, owner.Token());
    FrameLoop::RunFor(1.0);
    // Cancelling this token drops the limit, not the step. At 3.0 seconds, past the limit of 2.0,
    // the task is still waiting; at 5.5 the step has ended at its own 5.0 and gives 4.
    owner.Cancel();
    FrameLoop::RunFor(2.0);
    EXPECT_FALSE(waiting.IsCompleted());
    FrameLoop::RunFor(2.5);
    ASSERT_TRUE(waiting.IsCompletedSuccessfully());
    EXPECT_EQ(waiting.Result(), 4);
}

TEST_F(TaskTest, WhenAllWaitsForEveryStepThenRethrowsTheFirstFailure)
{
    std::vector<Task<void>> steps;
    steps.push_back(Async::Delay(3.0));
    steps.push_back(Fail());
    // The second step fails at 0.5, yet at 1.0 the joined task is still open because the first
    // runs until 3.0. The failure comes out only once both have ended, seen here at 3.5.
    auto all = Async::WhenAll(steps);
    FrameLoop::RunFor(1.0);
    EXPECT_FALSE(all.IsCompleted());
    FrameLoop::RunFor(2.5);
    ASSERT_TRUE(all.IsFaulted());
    EXPECT_THROW(all.Result(), std::runtime_error);
}

TEST_F(TaskTest, WorkerResultArrivesOnTheMainThread)
{
    bool onMain = false;
    auto body = [&]() -> Task<int> {
        int v = co_await Async::Run([] { return 41; });
        onMain = MainThreadQueue::IsMainThread();
        co_return v + 1;
    };
    auto task = body();
    // The worker runs in real time, outside the virtual clock, so frames are run until its result
    // is in instead of for a fixed span.
    ASSERT_TRUE(FrameLoop::RunUntil([&] { return task.IsCompleted(); }, 5000));
    EXPECT_EQ(task.Result(), 42);
    EXPECT_TRUE(onMain);
}

TEST_F(TaskTest, WorkerFailureReachesTheAwaiter)
{
    auto task = Async::Run([]() -> int { throw std::runtime_error("disk"); });
    ASSERT_TRUE(FrameLoop::RunUntil([&] { return task.IsCompleted(); }, 5000));
    EXPECT_THROW(task.Result(), std::runtime_error);
}

TEST_F(TaskTest, NextFrameResumesInTheFollowingFrameOnly)
{
    std::int64_t startFrame = EngineTime::FrameCount();
    std::int64_t resumedFrame = -1;
    auto body = [&]() -> Task<void> {
        co_await Async::NextFrame();
        resumedFrame = EngineTime::FrameCount();
    };
    // The routine reaches its wait during this call, before any frame runs. Three frames follow,
    // so a resume that came late would still happen and show a wrong frame number.
    body().Forget();
    FrameLoop::RunFrames(3);
    EXPECT_EQ(resumedFrame, startFrame + 1);
}

TEST_F(TaskTest, DestroyingEverySuspendedStepFreesWaitsThatHoldTheirOwnTokenAndDropsWhatWaitsOnThem)
{
    // A routine's wait holds its token, and the token's registration holds the wait: a
    // cycle that only the timer or a cancel breaks, and the program may end first.
    struct Guard {
        // Counts the coroutine frames that are really destroyed: a guard is a local of its
        // routine, so it goes when the frame does.
        int& freed;
        ~Guard() { ++freed; }
    };
    int freed = 0;
    bool resumed = false;
    CancellationTokenSource source;
    auto inner = [&](CancellationToken token) -> Task<int> {
        Guard guard{freed};
        co_await Async::Delay(100, token);
        resumed = true;
        co_return 1;
    };
    auto outer = [&](CancellationToken token) -> Task<void> {
        Guard guard{freed};
        co_await inner(token);
        resumed = true;
    };
    Task<void> task = outer(source.Token());
    // The second wait has a token without a source, so that a wait with nothing to cancel it is
    // covered too. Three frames are now suspended: the outer routine, the inner one it awaits, and
    // this one.
    Task<int> alone = inner(CancellationToken{});
    ASSERT_EQ(SuspendedFrame::Count(), 3u);

    SuspendedFrame::DestroyAll();
    EXPECT_EQ(SuspendedFrame::Count(), 0u);
    EXPECT_EQ(freed, 3);
    EXPECT_FALSE(task.IsCompleted());
    // The task outlives its routine. It must not look completed, as no result was ever made, so
    // its state is marked abandoned instead.
    EXPECT_TRUE(task.GetState()->IsAbandoned());

    // A late timer or cancel finds nothing to resume.
    source.Cancel();
    // Passes the 100 seconds of the delays, so a timer that still pointed at a destroyed frame
    // would try to resume it here.
    FrameLoop::RunFor(101);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(freed, 3);
}

TEST_F(TaskTest, AWaitOnATokenIsFreedAndUnregisteredHoweverItEnds)
{
    // The token's registration and the wait's own continuation must not hold each
    // other: a wait whose timer is dropped unfired (as the program ends) is otherwise
    // never freed.
    enum class End {
        Runs,
        Canceled,
        DroppedUnfired
    };
    struct Case {
        const char* name;
        std::function<Task<void>(CancellationToken)> wait;
        End end;
    };
    auto delay = [](CancellationToken token) { return Async::Delay(1.0, token); };
    auto nextFrame = [](CancellationToken token) { return Async::NextFrame(token); };
    const std::vector<Case> cases = {
        {"delay runs", delay, End::Runs},
        {"delay cancelled", delay, End::Canceled},
        {"delay dropped unfired", delay, End::DroppedUnfired},
        {"next frame runs", nextFrame, End::Runs},
        {"next frame cancelled", nextFrame, End::Canceled},
        {"next frame dropped unfired", nextFrame, End::DroppedUnfired},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameLoop::Reset();
        FrameLoop::UseVirtualClock(60);
        // A bare state shows what stays registered; cancelling goes through a source.
        auto tokenState = std::make_shared<CancellationToken::State>();
        CancellationTokenSource source;
        // Watches the task's state without keeping it alive. Once the block below has dropped the
        // task, any owner left over, such as a cycle between registration and wait, keeps this
        // from expiring.
        std::weak_ptr<TaskState<void>> step;
        {
            auto task = c.wait(c.end == End::Canceled ? source.Token() : CancellationToken(tokenState));
            step = task.GetState();
            switch (c.end) {
            case End::Runs:
                // The wait must be registered while it is pending; otherwise the empty list
                // checked at the end would prove nothing.
                ASSERT_EQ(tokenState->callbacks.size(), 1u);
                FrameLoop::RunFor(2);
                EXPECT_TRUE(task.IsCompletedSuccessfully());
                break;
            case End::Canceled:
                source.Cancel();
                EXPECT_TRUE(task.IsCanceled());
                FrameLoop::RunFrames(1); // a next-frame wait is let go of when its frame comes
                break;
            case End::DroppedUnfired:
                ASSERT_EQ(tokenState->callbacks.size(), 1u);
                // Drops the pending timer without firing it, so the task stays incomplete and only
                // its release can take the registration away.
                FrameLoop::Reset();
                EXPECT_FALSE(task.IsCompleted());
                break;
            }
        }
        EXPECT_TRUE(step.expired());
        EXPECT_TRUE(tokenState->callbacks.empty());
    }
}
