#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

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

namespace {

// The threads of this process, as the system lists them.
std::set<std::string> Threads()
{
    std::set<std::string> threads;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        threads.insert(entry.path().filename().string());
    }
    return threads;
}

// The threads made since `before`; a thread still ending then is not counted.
std::size_t MadeSince(const std::set<std::string>& before)
{
    std::size_t made = 0;
    for (const auto& thread : Threads()) {
        made += before.count(thread) == 0;
    }
    return made;
}

// Jobs that hold their worker until the gate opens.
class Gate {
public:
    void Pass()
    {
        std::unique_lock lock(_mutex);
        ++_waiting;
        _changed.notify_all();
        _changed.wait(lock, [this] { return _open; });
    }
    // False when fewer jobs came to the gate within a generous while.
    bool WaitFor(int jobs)
    {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, std::chrono::seconds(10), [&] { return _waiting >= jobs; });
    }
    void Open()
    {
        std::lock_guard lock(_mutex);
        _open = true;
        _changed.notify_all();
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    int _waiting = 0;
    bool _open = false;
};

} // namespace

// Workers are made as jobs come: none for a queue that has nothing to do, one for jobs
// that come one at a time, one for each job that runs beside others, and never more
// than the queue's size.
TEST(BackgroundQueue, MakesItsWorkersAsJobsComeUpToItsSize)
{
    // A sanitizer makes a helper thread of its own with the process's first thread: one
    // made and ended first keeps it out of the count.
    std::thread([] {}).join();
    const auto before = Threads();
    BackgroundQueue pool(3);
    pool.WaitIdle();
    EXPECT_EQ(MadeSince(before), 0u) << "an idle queue made threads";

    for (int i = 0; i < 3; ++i) {
        pool.Post([] {});
        pool.WaitIdle();
    }
    EXPECT_EQ(MadeSince(before), 1u) << "jobs one at a time need one worker";

    Gate gate;
    std::atomic<int> ran{0};
    for (int i = 0; i < 4; ++i) {
        pool.Post([&] {
            gate.Pass();
            ++ran;
        });
    }
    // Were a job left waiting for a worker while the queue had room, three would never meet.
    ASSERT_TRUE(gate.WaitFor(3)) << "jobs waited while the queue had room for a worker";
    EXPECT_EQ(MadeSince(before), 3u) << "the fourth job should wait for a worker, not make one";
    gate.Open();
    pool.WaitIdle();
    EXPECT_EQ(ran, 4);
}

// A quick job makes a worker only for a queue that has none; beside a busy worker it
// waits for it and runs once it is free, off the posting thread.
TEST(BackgroundQueue, AQuickJobWaitsForABusyWorkerInsteadOfMakingOne)
{
    std::thread([] {}).join();
    const auto before = Threads();
    BackgroundQueue pool(4);
    const auto poster = std::this_thread::get_id();
    std::atomic<bool> offThePoster{false};
    pool.PostQuick([&] { offThePoster = std::this_thread::get_id() != poster; });
    pool.WaitIdle();
    EXPECT_TRUE(offThePoster);
    EXPECT_EQ(MadeSince(before), 1u) << "a queue without workers makes one for a quick job";

    Gate gate;
    pool.Post([&] { gate.Pass(); });
    ASSERT_TRUE(gate.WaitFor(1));
    std::atomic<int> quick{0};
    pool.PostQuick([&] { ++quick; });
    EXPECT_EQ(MadeSince(before), 1u) << "a quick job made a worker beside the busy one";
    EXPECT_EQ(quick, 0);
    gate.Open();
    pool.WaitIdle();
    EXPECT_EQ(quick, 1);
    EXPECT_EQ(MadeSince(before), 1u);
}

// One worker runs the jobs in the order they came, also one that a job posts itself.
TEST(BackgroundQueue, OneWorkerRunsTheJobsInTheirOrder)
{
    BackgroundQueue queue(1);
    std::vector<int> order;
    constexpr int JOBS = 50;
    for (int i = 0; i < JOBS; ++i) {
        queue.Post([&, i] {
            order.push_back(i);
            if (i == JOBS - 1) {
                queue.Post([&] { order.push_back(JOBS); });
            }
        });
    }
    queue.WaitIdle();
    std::vector<int> expected(JOBS + 1);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(order, expected);
}

// The queue finishes its queued jobs before it is gone, also those that a running job
// posts while the queue is being destroyed, each of which may make a worker of its own:
// every one runs and every worker is joined.
TEST(BackgroundQueue, JobsPostedWhileTheQueueIsDestroyedRunAndTheirWorkersAreJoined)
{
    std::optional<BackgroundQueue> pool(std::in_place, 3);
    Gate gate;
    std::atomic<bool> destroying{false};
    std::atomic<int> ran{0};
    BackgroundQueue* queue = &*pool;
    queue->Post([&] {
        gate.Pass();
        for (int i = 0; i < 2; ++i) {
            queue->Post([&] { ++ran; });
        }
        ++ran;
    });
    ASSERT_TRUE(gate.WaitFor(1));
    std::thread opener([&] {
        while (!destroying) {
            std::this_thread::yield();
        }
        gate.Open();
    });
    destroying = true;
    pool.reset();
    opener.join();
    EXPECT_EQ(ran, 3);
}
