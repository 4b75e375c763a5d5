#include <gtest/gtest.h>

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
