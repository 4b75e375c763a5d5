/*
 * Tests handing work from other threads to the main thread. Actions are queued by RunMethod and
 * run when a frame drains the queue, so the tests post, join their workers and then run a frame
 * before checking. They also cover what happens when scenes reload, when an action throws, when
 * the object an action is tied to is destroyed, and when a second runner appears. The last test
 * follows routines, which end with the runner's object or when stopped.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "frame/MainThreadRunner.h"
#include "platform/core/Async.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "tests/support/LogCapture.h"

namespace {

class MainThreadRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The thread running the test is declared the main one, which is what IsMainThread
        // compares against in the worker test.
        MainThreadQueue::SetMainThread();
        FrameLoop::UseVirtualClock();
        // Each load of the scene creates a new runner, so a reload replaces the one before.
        SceneManager::RegisterScene(
            "MainScene", [](Scene&) { GameObject::Create("MainThreadRunner")->AddComponent<MainThreadRunner>(); });
        SceneManager::LoadScene("MainScene");
        FrameLoop::RunFrame();
    }
};

TEST_F(MainThreadRunnerTest, WorkerActionsRunInOrderOnTheMainThreadInTheNextFrame)
{
    constexpr int WORKERS = 4;
    constexpr int EACH = 250;
    // One list per worker. The lists need no lock because the actions, not the workers, append to
    // them, while offMain is atomic in case an action does run on a worker.
    std::vector<std::vector<int>> seen(WORKERS);
    std::atomic<int> offMain{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < WORKERS; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < EACH; ++i) {
                // w and i are copied because the action runs after the loop has moved on; the rest
                // is captured by reference and outlives the frame.
                MainThreadRunner::RunMethod([&, w, i] {
                    if (!MainThreadQueue::IsMainThread()) {
                        ++offMain;
                    }
                    seen[w].push_back(i);
                });
            }
        });
    }
    // Joining first guarantees that all 1000 actions are queued before the frame.
    for (auto& t : workers) {
        t.join();
    }
    EXPECT_TRUE(seen[0].empty()) << "nothing runs before the frame";
    FrameLoop::RunFrame();
    EXPECT_EQ(offMain, 0);
    for (int w = 0; w < WORKERS; ++w) {
        ASSERT_EQ(seen[w].size(), static_cast<std::size_t>(EACH));
        for (int i = 0; i < EACH; ++i) {
            // Order is promised within one worker only; how the four interleave is left open.
            EXPECT_EQ(seen[w][i], i);
        }
    }
}

TEST_F(MainThreadRunnerTest, AnActionQueuedWhileDrainingRunsInTheSameFrame)
{
    std::vector<int> order;
    MainThreadRunner::RunMethod([&] {
        order.push_back(1);
        // Queued during the drain, this goes behind the action already waiting, hence 1, 2, 3 and
        // not 1, 3, 2.
        MainThreadRunner::RunMethod([&] { order.push_back(3); });
    });
    MainThreadRunner::RunMethod([&] { order.push_back(2); });
    FrameLoop::RunFrame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(MainThreadRunner::Pending(), 0u);
}

TEST_F(MainThreadRunnerTest, NothingIsLostAcrossASceneReload)
{
    std::atomic<bool> stop{false};
    std::atomic<int> posted{0};
    // A plain int is enough, as it is touched only on the main thread, whereas posted is written
    // by the worker.
    int ran = 0;
    std::thread worker([&] {
        while (!stop) {
            // Posting goes on while scenes are swapped, including moments when one runner is going
            // and the next has not taken over.
            MainThreadRunner::RunMethod([&] { ++ran; });
            ++posted;
            std::this_thread::yield();
        }
    });
    for (int reload = 0; reload < 5; ++reload) {
        SceneManager::LoadScene("MainScene");
        FrameLoop::RunFrames(2);
    }
    stop = true;
    worker.join();
    // Drains what was posted after the last reload's frames; the worker has ended, so posted is
    // final.
    FrameLoop::RunFrame();
    EXPECT_EQ(ran, posted.load());
    EXPECT_EQ(GameObject::FindObjectsOfType<MainThreadRunner>().size(), 1u);
    EXPECT_NE(MainThreadRunner::Instance(), nullptr);
}

TEST_F(MainThreadRunnerTest, AnActionTiedToAnObjectThatIsGoneDoesNothing)
{
    auto* screen = GameObject::Create("Screen");
    auto* kept = GameObject::Create("Kept");
    // Weak references let the worker's action find out that its object has gone without keeping it
    // alive.
    std::weak_ptr<const void> screenLife = screen->Lifetime();
    std::weak_ptr<const void> keptLife = kept->Lifetime();
    // The screen goes while a kit still holds its callback.
    GameObject::Destroy(screen);
    FrameLoop::RunFrame();
    std::vector<std::string> ran;
    std::thread worker([&] {
        MainThreadRunner::RunMethod(screenLife, [&] { ran.push_back("screen"); });
        MainThreadRunner::RunMethod(keptLife, [&] { ran.push_back("kept"); });
    });
    worker.join();
    FrameLoop::RunFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"kept"}));
}

TEST_F(MainThreadRunnerTest, ASecondRunnerTakesOverAndTheFirstObjectGoes)
{
    auto* first = MainThreadRunner::Instance();
    ASSERT_NE(first, nullptr);
    // A handle, because the first runner's object is destroyed during the next frame and a raw
    // pointer would dangle.
    Handle<GameObject> firstObject = first->GameObject();
    auto* second = GameObject::Create("Another")->AddComponent<MainThreadRunner>();
    FrameLoop::RunFrame();
    EXPECT_FALSE(firstObject);
    EXPECT_EQ(MainThreadRunner::Instance(), second);
}

TEST_F(MainThreadRunnerTest, AFailingActionIsLoggedAndTheRestStillRun)
{
    LogCapture log;
    bool after = false;
    // The exception must be caught per action; otherwise the one queued after it would never run.
    MainThreadRunner::RunMethod([] { throw std::runtime_error("boom"); });
    MainThreadRunner::RunMethod([&] { after = true; });
    FrameLoop::RunFrame();
    EXPECT_TRUE(after);
    EXPECT_EQ(log.Count("boom"), 1);
}

TEST_F(MainThreadRunnerTest, ARoutineEndsWithTheObjectItRunsOn)
{
    int steps = 0;
    Routine routine = MainThreadRunner::StartRoutine([&](CancellationToken token) -> Task<void> {
        // The loop has no exit of its own, so only cancellation through the token, thrown at the
        // await, can end it.
        for (;;) {
            co_await Async::NextFrame(token);
            ++steps;
        }
    });
    FrameLoop::RunFrames(3);
    EXPECT_TRUE(routine.IsRunning());
    const int before = steps;
    EXPECT_GT(before, 0);
    SceneManager::LoadScene("MainScene");
    FrameLoop::RunFrames(5);
    EXPECT_FALSE(routine.IsRunning());
    // Allows up to two further steps while the reload takes effect; five would mean the routine
    // had kept running.
    EXPECT_LE(steps, before + 2);

    Routine stopped = MainThreadRunner::StartRoutine([&](CancellationToken token) -> Task<void> {
        co_await Async::Delay(10, token);
        ++steps;
    });
    MainThreadRunner::StopRoutine(stopped);
    const int now = steps;
    // Runs past the 10 second delay, so a routine that had not really stopped would have raised
    // steps.
    FrameLoop::RunFor(11);
    EXPECT_EQ(steps, now);
}

} // namespace
