/*
 * Checks when and where answers posted to the kit thread run: in a later frame, in the order they
 * fall due, off the main thread, and finished before the frame ends. A virtual clock drives the
 * frames, so delays are exact and cost no real time.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ads/KitThread.h"
#include "platform/core/EngineTime.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/MainThreadQueue.h"

namespace {

class KitThreadTest : public testing::Test {
protected:
    void SetUp() override
    {
        MainThreadQueue::SetMainThread();
        FrameLoop::Reset();
        // At 60 frames a second, one frame moves the clock by about 0.017 seconds.
        FrameLoop::UseVirtualClock(60);
        FrameLoop::RunFrame();
    }

    // What ran, in order; written on the kit thread, read after the frame.
    std::vector<std::string> ran;
    std::mutex mutex;
    void Note(const std::string& what)
    {
        std::lock_guard lock(mutex);
        ran.push_back(what);
    }
};

TEST_F(KitThreadTest, AnswersRunOnTheKitThreadInDueOrderAndTheFrameWaitsForThem)
{
    std::atomic<bool> onKitThread{true};
    KitThread::Post(0.5, [&] { Note("late"); });
    KitThread::Post(0.1, [&] { Note("early"); });
    KitThread::Post(0.1, [&] {
        Note("early, second");
        // Can only turn from true to false. A callback that never ran would leave it true, so the
        // list of notes has to prove that it ran.
        onKitThread = onKitThread && KitThread::IsKitThread() && !MainThreadQueue::IsMainThread();
    });
    FrameLoop::RunFor(0.08);
    EXPECT_TRUE(ran.empty()) << "nothing before its time";
    FrameLoop::RunFor(0.02);
    // Two answers due at the same time keep the order in which they were posted, and both overtake
    // the one posted first with a longer delay.
    EXPECT_EQ(ran, (std::vector<std::string>{"early", "early, second"}));
    FrameLoop::RunFor(0.5);
    EXPECT_EQ(ran.back(), "late");
    EXPECT_TRUE(onKitThread);
}

TEST_F(KitThreadTest, NeverInTheFrameThatAskedAndANegativeDelayNeverAnswers)
{
    KitThread::Post(0, [&] {
        Note("first");
        // Posted from the kit thread: the next frame, not this one.
        KitThread::Post(0, [&] { Note("chained"); });
    });
    KitThread::Post(-1, [&] { Note("never"); });
    // A delay of 0 still does not run inside Post.
    EXPECT_TRUE(ran.empty());
    FrameLoop::RunFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    FrameLoop::RunFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "chained"}));
    FrameLoop::RunFor(100);
    // After 100 seconds there are still just two notes, so the delay of -1 was not taken as
    // already due.
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(KitThreadTest, WhatAnAnswerPostsToTheMainQueueRunsInTheSameFrame)
{
    int handled = 0;
    KitThread::Post(0, [&] { MainThreadQueue::Post([&] { ++handled; }); });
    FrameLoop::RunFrame();
    // Holds because the frame lets the kit thread finish before it empties the main queue for the
    // last time.
    EXPECT_EQ(handled, 1);
}

} // namespace
