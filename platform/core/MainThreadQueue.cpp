#include "platform/core/MainThreadQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

struct QueueState {
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> actions;
    // The batch being run, kept between frames so a drain allocates nothing.
    std::deque<std::function<void()>> batch;
    bool draining = false;
    std::thread::id mainThread = std::this_thread::get_id();
};

QueueState& State()
{
    static QueueState* state = new QueueState(); // workers may post during shutdown
    return *state;
}

// Static initialisation runs on the main thread, which is what we record.
const bool g_recorded = (State(), true);

} // namespace

void MainThreadQueue::Post(std::function<void()> action)
{
    auto& s = State();
    {
        std::lock_guard lock(s.mutex);
        s.actions.push_back(std::move(action));
    }
    s.posted.notify_all();
}

std::size_t MainThreadQueue::Drain()
{
    auto& s = State();
    auto take = [&s](std::deque<std::function<void()>>& into) {
        std::lock_guard lock(s.mutex);
        into.swap(s.actions);
    };
    if (s.draining) {
        // An action that drains again runs a batch of its own.
        std::deque<std::function<void()>> nested;
        take(nested);
        for (auto& action : nested) {
            action();
        }
        return nested.size();
    }
    // The outer batch is kept between frames, so an ordinary drain allocates nothing.
    auto& batch = s.batch;
    take(batch);
    const std::size_t count = batch.size();
    s.draining = true;
    try {
        for (auto& action : batch) {
            action();
        }
    } catch (...) {
        batch.clear();
        s.draining = false;
        throw;
    }
    batch.clear();
    s.draining = false;
    return count;
}

std::size_t MainThreadQueue::Pending()
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.actions.size();
}

bool MainThreadQueue::WaitForWork(std::chrono::milliseconds maxWait, const std::function<bool()>& done)
{
    auto& s = State();
    std::unique_lock lock(s.mutex);
    s.posted.wait_for(lock, maxWait, [&] { return !s.actions.empty() || (done && done()); });
    return !s.actions.empty();
}

void MainThreadQueue::WakeWaiters()
{
    auto& s = State();
    // Taken and let go, so a waiter between its check and its sleep cannot miss this.
    {
        std::lock_guard lock(s.mutex);
    }
    s.posted.notify_all();
}

bool MainThreadQueue::IsMainThread() { return std::this_thread::get_id() == State().mainThread; }

void MainThreadQueue::SetMainThread()
{
    (void)g_recorded;
    State().mainThread = std::this_thread::get_id();
}
