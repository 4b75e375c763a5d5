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
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(s.mutex);
        batch.swap(s.actions);
    }
    for (auto& action : batch) {
        action();
    }
    return batch.size();
}

std::size_t MainThreadQueue::Pending()
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.actions.size();
}

bool MainThreadQueue::WaitForWork(std::chrono::milliseconds maxWait)
{
    auto& s = State();
    std::unique_lock lock(s.mutex);
    return s.posted.wait_for(lock, maxWait, [&] { return !s.actions.empty(); });
}

bool MainThreadQueue::IsMainThread() { return std::this_thread::get_id() == State().mainThread; }

void MainThreadQueue::SetMainThread()
{
    (void)g_recorded;
    State().mainThread = std::this_thread::get_id();
}
