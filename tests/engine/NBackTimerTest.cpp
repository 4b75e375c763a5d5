/*
 * Tests the countdown timer alone, with callbacks that note when trials and finishes arrive. A
 * count sets up the view and ticks once per interval for as many whole trials as fit. One further
 * tick stops the view and shows the overlay, and 1.5 s later the finish callback gets the duration
 * played. Much depends on when Stop or Start arrives: before the finish begins they end or replace
 * the count, and afterwards the hand-over goes ahead regardless.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/NBackTimer.h"
#include "platform/core/Timers.h"
#include "tests/engine/EngineDoubles.h"

namespace {

class NBackTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartClock();
        loading = RegisterLoading();
        timer = std::make_unique<NBackTimer>(view);
    }

    // A new timer at time 0, for each case of a table.
    void Fresh()
    {
        // Neither view.events nor loading->shows is emptied here, so a test that checks them case
        // by case must clear them itself.
        FrameLoop::Reset();
        StartClock();
        trials.clear();
        finishes.clear();
        playedDurations.clear();
        timer = std::make_unique<NBackTimer>(view);
    }

    // The callbacks note engine time, not time since this call, so a count started at 10.0 has its
    // first 2 s trial recorded as 12.0.
    void Start(double duration, double interval)
    {
        timer->StartCountDown(
            duration, interval, [this] { trials.push_back(EngineTime::Time()); },
            [this](double played) {
                finishes.push_back(EngineTime::Time());
                playedDurations.push_back(played);
            });
    }

    RecordingTimerView view;
    std::shared_ptr<RecordingLoading> loading;
    std::unique_ptr<NBackTimer> timer;
    std::vector<double> trials;
    std::vector<double> finishes;
    std::vector<double> playedDurations;
};

} // namespace

TEST_F(NBackTimerTest, DefaultSessionRunsFifteenTrialsThenFinishesAndScores)
{
    Start(30, 2.0);
    // The view gets the duration that will be played, 15 * 2.0, which can be shorter than the one
    // asked for.
    EXPECT_FLOAT_EQ(view.initialized, 30.0f);
    RunTo(35);

    ASSERT_EQ(trials.size(), 15u);
    for (std::size_t k = 0; k < trials.size(); ++k) {
        EXPECT_DOUBLE_EQ(trials[k], 2.0 * static_cast<double>(k + 1));
    }
    // The bar stops and the overlay goes up with the tick after the last trial.
    EXPECT_EQ(Names(view.events), (std::vector<std::string>{"initialize", "start", "stop"}));
    EXPECT_DOUBLE_EQ(view.events[2].time, 32.0);
    ASSERT_EQ(loading->shows.size(), 1u);
    EXPECT_DOUBLE_EQ(loading->shows[0], 32.0);
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_DOUBLE_EQ(finishes[0], 33.5);
    EXPECT_DOUBLE_EQ(playedDurations[0], 30.0);
    // The deadline has ended the ticks, yet the session still counts as running.
    EXPECT_EQ(Timers::Count(), 0u);
    // InExam stays true after the hand-over; in the other tests it turns false only once
    // StopCountDown is called.
    EXPECT_TRUE(timer->InExam());
}

TEST_F(NBackTimerTest, OnlyWholeTrialsArePlayed)
{
    struct Case {
        double duration;
        double interval;
        std::size_t trials;
        double played;
    };
    // The trial count is duration / interval rounded down: 35 / 2.2 = 15.9 gives 15 trials and
    // 33.0 s. With 1 s at 2.0 s no trial fits, yet the finish still waits one interval and comes
    // at 0 + 2.0 + 1.5 = 3.5.
    for (const Case& c : {Case{30, 2.2, 13, 28.6}, Case{35, 2.2, 15, 33.0}, Case{30, 2.5, 12, 30.0},
             Case{31, 2.0, 15, 30.0}, Case{1, 2.0, 0, 0.0}}) {
        SCOPED_TRACE(testing::Message() << c.duration << " s at " << c.interval << " s");
        Fresh();

        Start(c.duration, c.interval);
        // Runs one interval past the expected finish, so an extra trial or a second finish would
        // show up.
        RunTo(c.played + 2 * c.interval + 1.5);

        EXPECT_EQ(trials.size(), c.trials);
        // The 1 s case plays no trials, and back() on an empty vector is undefined.
        if (!trials.empty()) {
            EXPECT_NEAR(trials.back(), c.played, 1.0 / 60);
        }
        ASSERT_EQ(finishes.size(), 1u);
        EXPECT_NEAR(playedDurations[0], c.played, 1e-9);
        // The finish begins one interval after the last trial and hands over 1.5 s later.
        EXPECT_NEAR(finishes[0], c.played + c.interval + 1.5, 1.0 / 60);
    }
}

TEST_F(NBackTimerTest, StopBeforeTheFirstTickCallsNothing)
{
    Start(30, 2.0);
    RunTo(1.0);
    timer->StopCountDown();
    EXPECT_FALSE(timer->InExam());
    // Goes well past 33.5, when the finish would have come had the count gone on.
    RunTo(40);
    EXPECT_TRUE(trials.empty());
    EXPECT_TRUE(finishes.empty());
    EXPECT_TRUE(loading->shows.empty());
    EXPECT_EQ(Names(view.events), (std::vector<std::string>{"initialize", "start", "stop"}));
}

TEST_F(NBackTimerTest, StopDuringTheFinishWaitStillHandsOver)
{
    Start(30, 2.0);
    RunTo(33.0);
    // The overlay went up at 32.0, so the hand-over is already pending. Stop ends InExam but does
    // not cancel it, unlike a stop before the finish begins.
    timer->StopCountDown();
    EXPECT_FALSE(timer->InExam());
    RunTo(40);
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_DOUBLE_EQ(finishes[0], 33.5);
}

TEST_F(NBackTimerTest, ARestartAfterStopBeginsAgainFromTheFirstTrial)
{
    Start(30, 2.0);
    RunTo(7.0);
    timer->StopCountDown();
    RunTo(10.0);
    Start(30, 2.0);
    RunTo(50.0);

    // The first count played at 2, 4 and 6. The second starts from nothing at 10.0 and plays its
    // full 15 trials from 12 to 40, then finishes at 40 + 2 + 1.5 = 43.5. The stopped count adds
    // no finish of its own.
    ASSERT_EQ(trials.size(), 3u + 15u);
    EXPECT_DOUBLE_EQ(trials[3], 12.0);
    EXPECT_DOUBLE_EQ(trials.back(), 40.0);
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_DOUBLE_EQ(finishes[0], 43.5);
}

TEST_F(NBackTimerTest, AStartWhileCountingReplacesTheRunningCount)
{
    Start(30, 2.0);
    RunTo(5.0);
    Start(30, 2.0);
    RunTo(50.0);

    // One trial per interval: the first count's ticks are gone.
    ASSERT_EQ(trials.size(), 2u + 15u);
    // A tick left over from the first count would have put 6.0 here. The new count runs from 5.0,
    // so its last trial is at 35 and its finish at 37 + 1.5.
    EXPECT_DOUBLE_EQ(trials[2], 7.0);
    EXPECT_DOUBLE_EQ(trials.back(), 35.0);
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_DOUBLE_EQ(finishes[0], 38.5);
}

TEST_F(NBackTimerTest, AStartOnceTheFinishHasBegunIsIgnored)
{
    Start(30, 2.0);
    RunTo(32.5);
    timer->StopCountDown();
    // Stopping first makes no difference: once the finish has begun, this timer takes no new
    // count.
    Start(30, 2.0);
    RunTo(70.0);

    // The pending finish hands over the run that ended; nothing else starts.
    EXPECT_EQ(trials.size(), 15u);
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_DOUBLE_EQ(finishes[0], 33.5);
    EXPECT_FALSE(timer->InExam());
}

TEST_F(NBackTimerTest, AnIntervalThatIsNotPositiveEndsTheSessionAtOnce)
{
    // NaN fails every ordered comparison and infinity is greater than 0, so a plain check for zero
    // or less would let both through. All four must finish 1.5 s after Start, with no interval
    // waited first.
    for (double interval :
        {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(interval);
        Fresh();

        Start(30, interval);
        EXPECT_FLOAT_EQ(view.initialized, 0.0f);
        RunTo(5.0);

        EXPECT_TRUE(trials.empty());
        ASSERT_EQ(finishes.size(), 1u);
        EXPECT_NEAR(finishes[0], 1.5, 1.0 / 60);
        EXPECT_DOUBLE_EQ(playedDurations[0], 0.0);
        EXPECT_EQ(Timers::Count(), 0u);
    }
}

// A stalled frame loop (a slow device, a debugger) lands many ticks and the deadline in
// one frame. They must still run in due order: every trial, then the tick that begins the
// finish, and only then the deadline.
TEST_F(NBackTimerTest, FramesLongerThanAnIntervalStillPlayEveryTrialAndFinishOnce)
{
    // 10 s frames take five ticks at a time, 8 s frames put the tick at 32 exactly on a frame, and
    // a 34 s frame holds all the trials and the finish's tick at once.
    for (double frame : {10.0, 8.0, 34.0}) {
        SCOPED_TRACE(testing::Message() << frame << " s frames");
        Fresh();
        FrameLoop::UseVirtualClock(1.0 / frame);
        FrameLoop::RunFrame();
        // The first frame at or after a moment.
        const auto frameAt = [frame](double t) { return std::ceil(t / frame - EngineTime::EPSILON) * frame; };

        Start(30, 2.0);
        RunTo(5 * 34.0);

        ASSERT_EQ(trials.size(), 15u);
        for (std::size_t k = 0; k < trials.size(); ++k) {
            EXPECT_NEAR(trials[k], frameAt(2.0 * static_cast<double>(k + 1)), 1e-6);
        }
        ASSERT_EQ(loading->shows.size(), 1u);
        // The 1.5 s wait counts from the frame in which the finish began, not from 32. With 10 s
        // frames it begins at 40 and 41.5 rounds up to 50; counted from 32 it would come at 40.
        const double finishBegan = frameAt(32.0);
        EXPECT_NEAR(loading->shows[0], finishBegan, 1e-6);
        ASSERT_EQ(finishes.size(), 1u);
        EXPECT_NEAR(finishes[0], frameAt(finishBegan + 1.5), 1e-6);
        EXPECT_DOUBLE_EQ(playedDurations[0], 30.0);
        EXPECT_TRUE(timer->InExam());
        EXPECT_EQ(Timers::Count(), 0u);
        // Fresh leaves this list alone, and the next case expects exactly one entry.
        loading->shows.clear();
    }
}

TEST_F(NBackTimerTest, ADestroyedTimerHandsNothingOver)
{
    Start(30, 2.0);
    RunTo(32.5);
    // The finish has begun and its hand-over is due at 33.5, so destroying the timer has to cancel
    // that as well.
    timer.reset();
    RunTo(40.0);
    EXPECT_EQ(trials.size(), 15u);
    EXPECT_TRUE(finishes.empty());
}

TEST_F(NBackTimerTest, FinishesWithoutALoadingOverlay)
{
    // Takes away the overlay that SetUp registered, and the timer is then built anew without one.
    // Two trials fit in 4 s, and the finish comes at 4 + 2 + 1.5 = 7.5, within the 10 s run.
    ServiceManager::Clear();
    timer = std::make_unique<NBackTimer>(view);
    Start(4, 2.0);
    RunTo(10.0);
    EXPECT_EQ(trials.size(), 2u);
    EXPECT_EQ(finishes.size(), 1u);
}
