#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/BackgroundQueue.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Timers.h"

TEST(FrameLoop, PhasesRunInTheirFixedOrder)
{
    FrameLoop::UseVirtualClock();
    std::vector<std::string> order;
    FrameLoop::AddHook(FramePhase::Render, [&] { order.push_back("render"); });
    FrameLoop::AddHook(FramePhase::Update, [&] { order.push_back("update"); });
    FrameLoop::AddHook(FramePhase::Input, [&] { order.push_back("input"); });
    FrameLoop::AddHook(FramePhase::Destroy, [&] { order.push_back("destroy"); });
    FrameLoop::AddHook(FramePhase::Tweens, [&] { order.push_back("tweens"); });
    MainThreadQueue::Post([&] { order.push_back("queue"); });
    Timers::After(0, [&] { order.push_back("timer"); });
    FrameLoop::RunFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"input", "queue", "update", "timer", "tweens", "destroy", "render"}));
}

TEST(FrameLoop, ActionsPostedFromAnotherThreadRunInOrderOnTheMainThread)
{
    FrameLoop::UseVirtualClock();
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            MainThreadQueue::Post([&seen, i] { seen.push_back(i); });
        }
    });
    worker.join();
    FrameLoop::RunFrame();
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(seen[i], i);
    }
}

TEST(FrameLoop, ActionQueuedWhileDrainingWaitsForTheNextFrame)
{
    FrameLoop::UseVirtualClock();
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        MainThreadQueue::Post(again);
    };
    MainThreadQueue::Post(again);
    FrameLoop::RunFrames(3);
    EXPECT_EQ(runs, 3);
}

TEST(FrameLoop, RemovedHookStopsRunning)
{
    FrameLoop::UseVirtualClock();
    int calls = 0;
    int id = FrameLoop::AddHook(FramePhase::Update, [&] { ++calls; });
    FrameLoop::RunFrames(2);
    EXPECT_TRUE(FrameLoop::HasHook(id));
    FrameLoop::RemoveHook(id);
    EXPECT_FALSE(FrameLoop::HasHook(id));
    FrameLoop::RunFrames(2);
    EXPECT_EQ(calls, 2);
}

TEST(FrameLoop, HooksChangedWhileHooksRunCountFromTheNextFrame)
{
    FrameLoop::UseVirtualClock();
    std::vector<std::string> calls;
    int later = 0;
    int self = 0;
    self = FrameLoop::AddHook(FramePhase::Update, [&] {
        calls.push_back("self");
        // A hook that removes itself and the one after it, and adds a new one.
        FrameLoop::RemoveHook(self);
        FrameLoop::RemoveHook(later);
        FrameLoop::AddHook(FramePhase::Update, [&] { calls.push_back("added"); });
    });
    later = FrameLoop::AddHook(FramePhase::Update, [&] { calls.push_back("later"); });
    FrameLoop::RunFrames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"self"});
    FrameLoop::RunFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "added"}));
}

TEST(FrameLoop, ResetForgetsHooks)
{
    int id = FrameLoop::AddHook(FramePhase::Tweens, [] {});
    FrameLoop::Reset();
    EXPECT_FALSE(FrameLoop::HasHook(id));
}

// A frame on the virtual clock waits for a busy worker only when that worker will post
// back; a silent job (a store write) must never hold frames up.
TEST(FrameLoop, AFrameWaitsForWorkersThatPostBackAndNotForSilentOnes)
{
    FrameLoop::UseVirtualClock();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    BackgroundQueue silent(1, BackgroundQueue::Answer::Silent);
    BackgroundQueue answering(1);
    silent.Post([released] { released.wait(); });
    EXPECT_EQ(BackgroundQueue::BusyJobs(), 0u);

    // The frame waits a bounded moment for the answer, so it is handled in that same
    // frame. A loaded machine may keep the woken worker off a core past the bound now
    // and then; a frame that never waited would miss the answer every time.
    bool sameFrame = false;
    for (int attempt = 0; attempt < 5 && !sameFrame; ++attempt) {
        std::promise<void> go;
        std::shared_future<void> going = go.get_future().share();
        int answers = 0;
        answering.Post([&answers, going] {
            going.wait();
            MainThreadQueue::Post([&answers] { ++answers; });
        });
        EXPECT_EQ(BackgroundQueue::BusyJobs(), 1u);
        go.set_value();
        FrameLoop::RunFrame();
        sameFrame = answers == 1;
        answering.WaitIdle();
        FrameLoop::RunFrame(); // a late answer, while `answers` still stands
        EXPECT_EQ(answers, 1);
    }
    EXPECT_TRUE(sameFrame) << "no frame waited for the worker's answer";
    release.set_value();
    silent.WaitIdle();
    answering.WaitIdle();
    EXPECT_EQ(BackgroundQueue::BusyJobs(), 0u);
}

// The wait for a worker's answer ends when its job ends, whether it answered before
// the wait began or not at all: otherwise a headless frame sat out its whole bound for
// an answer that had already come (50 ms of every start to home).
TEST(FrameLoop, AWaitForWorkersEndsWhenTheirJobsEndWithoutAnAnswer)
{
    BackgroundQueue answering(1);
    std::promise<void> go;
    answering.Post([going = go.get_future().share()] { going.wait(); });
    ASSERT_EQ(BackgroundQueue::BusyJobs(), 1u);
    // Released from the wait's first look, so the job ends while the main thread waits.
    bool released = false;
    const auto done = [&] {
        if (!released) {
            released = true;
            go.set_value();
        }
        return BackgroundQueue::BusyJobs() == 0;
    };
    const auto bound = std::chrono::seconds(20);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(MainThreadQueue::WaitForWork(bound, done)) << "nothing was posted";
    // Either at once or at the bound: the bound only guards against a hang.
    EXPECT_LT(std::chrono::steady_clock::now() - start, bound) << "the wait outlived the job it waited for";
    EXPECT_EQ(BackgroundQueue::BusyJobs(), 0u);
}
