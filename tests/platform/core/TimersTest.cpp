/*
 * Checks one-shot and repeating timers on a virtual clock: when they fire, in what order, and how
 * often within one frame. Each test sets the clock, runs a frame or more to get a starting time,
 * makes its timers and then runs frames, during which the callbacks fire and record what happened.
 * The clock and the timers are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/EngineTime.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Timers.h"

TEST(Timers, RepeatingTimerFiresOnExactMultiples)
{
    FrameLoop::UseVirtualClock(60);
    FrameLoop::RunFrame(); // time 0
    std::vector<double> fired;
    Timers::Every(2.0, [&] { fired.push_back(EngineTime::Time()); });
    FrameLoop::RunFor(6.5);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_DOUBLE_EQ(fired[0], 2.0);
    EXPECT_DOUBLE_EQ(fired[1], 4.0);
    EXPECT_DOUBLE_EQ(fired[2], 6.0);
}

TEST(Timers, CancelFromInsideARepeatStopsIt)
{
    FrameLoop::UseVirtualClock(60);
    FrameLoop::RunFrame();
    int fired = 0;
    // Declared before the timer is made because the callback reads it by reference; by the first
    // firing it holds the id that Every returned.
    Timers::TimerId id = 0;
    id = Timers::Every(0.5, [&] {
        if (++fired == 2) {
            Timers::Cancel(id);
        }
    });
    FrameLoop::RunFor(5);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(Timers::IsPending(id));
}

TEST(Timers, ZeroDelayMadeWhileFiringWaitsForTheNextFrame)
{
    FrameLoop::UseVirtualClock(60);
    FrameLoop::RunFrame();
    int fired = 0;
    std::function<void()> chain = [&] {
        ++fired;
        // Each firing makes the next timer, already due. If it fired within the same frame the
        // chain would never end; waiting a frame gives one firing for each of the four frames.
        Timers::After(0, chain);
    };
    Timers::After(0, chain);
    FrameLoop::RunFrames(4);
    EXPECT_EQ(fired, 4);
}

TEST(Timers, EqualDueTimesFireInCreationOrder)
{
    FrameLoop::UseVirtualClock(60);
    FrameLoop::RunFrame();
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        Timers::After(1.0, [&order, i] { order.push_back(i); });
    }
    FrameLoop::RunFor(1.1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(Timers, ARepeatThatFellBehindCatchesUpInDueOrderWithOtherTimers)
{
    // A long frame (a real clock after a stall) must not drop ticks or let a later
    // one-shot overtake them.
    FrameLoop::UseVirtualClock(1.0 / 7.0); // one frame every 7 seconds
    FrameLoop::RunFrame();
    std::vector<std::string> order;
    int ticks = 0;
    Timers::Every(2.0, [&, n = 0]() mutable {
        ++n; // state inside the action survives between repeats
        ticks = n;
        order.push_back("tick" + std::to_string(n));
    });
    Timers::After(5.0, [&] { order.push_back("deadline"); });
    FrameLoop::RunFrame(); // t = 7
    // The one frame from 0 to 7 covers the due times 2, 4, 5 and 6, so the one-shot at 5 belongs
    // between the second and third ticks.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(order, (std::vector<std::string>{"tick1", "tick2", "deadline", "tick3"}));
}

TEST(Timers, NonPositiveIntervalFiresOnceAFrame)
{
    FrameLoop::UseVirtualClock(60);
    FrameLoop::RunFrame();
    int fired = 0;
    Timers::Every(0, [&] { ++fired; });
    FrameLoop::RunFrames(5);
    EXPECT_EQ(fired, 5);
}

TEST(Timers, AnIntervalTooSmallToCatchUpNeverFreezesTheFrame)
{
    FrameLoop::UseVirtualClock(60);
    FrameLoop::RunFor(100); // far from zero, where adding 1e-300 changes nothing
    int fired = 0;
    Timers::Every(1e-300, [&] { ++fired; });
    FrameLoop::RunFrames(3);
    EXPECT_GT(fired, 0);
    // The repeats can never catch up with the clock, so a frame has to stop after a bounded number
    // of them: at most 10000 each over three frames.
    EXPECT_LE(fired, 3 * 10000);
}
