/*
 * Runs posted actions on one detached worker thread, paced by the frame loop. Post stores an item;
 * in each frame's input phase Publish copies the engine time and frame number into the shared
 * state and wakes Work, which takes the due items one at a time. That state sits behind one mutex,
 * except the hook id, which the main thread alone touches.
 */
#include "platform/ads/KitThread.h"

#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/EngineTime.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"

namespace {

struct Item {
    double due = 0;
    long long frame = 0; // the frame it was posted in
    long long order = 0;
    std::function<void()> action;
};

struct ThreadState {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::vector<Item> items;
    double now = 0;
    long long frame = 0;
    long long nextOrder = 0;
    bool running = false;
    bool started = false;
    int hook = 0;
    std::thread::id id;
};

ThreadState& S()
{
    static ThreadState* state = new ThreadState(); // answers may still come while the process ends
    return *state;
}

// The index of the next item to run, or -1; caller holds the lock.
int NextDue(const ThreadState& s)
{
    int best = -1;
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        const Item& it = s.items[i];
        // An item needs a later frame than its own, so an action that posts again with no delay
        // runs next frame and cannot keep Publish waiting for ever. The small tolerance absorbs
        // rounding in the summed times.
        if (it.frame >= s.frame || it.due > s.now + 1e-9) {
            continue;
        }
        // Earliest due time first; on a tie the lower order wins, so equal items run as they were
        // posted.
        if (best < 0 || it.due < s.items[best].due || (it.due == s.items[best].due && it.order < s.items[best].order)) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

void Work()
{
    auto& s = S();
    std::unique_lock lock(s.mutex);
    for (;;) {
        int next = NextDue(s);
        if (next < 0) {
            s.running = false;
            s.idle.notify_all();
            s.wake.wait(lock, [&] { return NextDue(s) >= 0; });
            continue;
        }
        s.running = true;
        auto action = std::move(s.items[next].action);
        s.items.erase(s.items.begin() + next);
        // The lock is released while the action runs, because Post, Now and IsKitThread take the
        // same mutex and an action may call them.
        lock.unlock();
        // An exception leaving the thread function would end the process, so it is logged and the
        // loop goes on.
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error(std::string("An ads kit callback failed: ") + e.what());
        } catch (...) {
            Log::Error("An ads kit callback failed with an unknown error");
        }
        lock.lock();
    }
}

void StartLocked(ThreadState& s)
{
    if (!s.started) {
        s.started = true;
        std::thread worker(Work);
        // The caller holds the lock that Work needs first, so the id is stored before an action
        // can ask for it.
        s.id = worker.get_id();
        worker.detach();
    }
}

void Publish()
{
    auto& s = S();
    std::unique_lock lock(s.mutex);
    s.frame = EngineTime::FrameCount();
    s.now = EngineTime::Time();
    if (NextDue(s) < 0) {
        return;
    }
    StartLocked(s);
    s.wake.notify_all();
    if (FrameLoop::Clock().IsVirtual()) {
        // Both tests are needed: before the worker wakes, running is false though items are due;
        // during the last action nothing is due though it still runs. An action must not wait for
        // the main thread here, or both would stall.
        s.idle.wait(lock, [&] { return !s.running && NextDue(s) < 0; });
    }
}

} // namespace

void KitThread::Install()
{
    auto& s = S();
    if (!MainThreadQueue::IsMainThread()) {
        return;
    }
    // Adds the hook again if the frame loop no longer has it, and never twice.
    if (!s.hook || !FrameLoop::HasHook(s.hook)) {
        s.hook = FrameLoop::AddHook(FramePhase::Input, Publish);
    }
}

void KitThread::Post(double delaySeconds, std::function<void()> action)
{
    if (delaySeconds < 0 || std::isinf(delaySeconds) || std::isnan(delaySeconds)) {
        return;
    }
    Install();
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // From the main thread, "now" is the frame being run, which the kit may not have
    // heard of yet.
    const bool main = MainThreadQueue::IsMainThread();
    const double now = main ? EngineTime::Time() : s.now;
    const long long frame = main ? EngineTime::FrameCount() : s.frame;
    // With a delay of 0.5 posted at time 2.0 in frame 100, the item is due at 2.5 and runs once a
    // frame after 100 publishes that time.
    s.items.push_back(Item{now + delaySeconds, frame, s.nextOrder++, std::move(action)});
}

double KitThread::Now()
{
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.now;
}

bool KitThread::IsKitThread()
{
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.started && std::this_thread::get_id() == s.id;
}
