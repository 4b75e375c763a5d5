#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

// Actions posted from any thread, run in order on the main thread once per frame.
class MainThreadQueue {
public:
    static void Post(std::function<void()> action);
    // Runs what was queued before the call; actions posted meanwhile wait a frame.
    static std::size_t Drain();
    static std::size_t Pending();
    // Blocks until something is queued, `done` holds or the wait ends; for drivers
    // waiting on workers. True when something is queued.
    static bool WaitForWork(std::chrono::milliseconds maxWait, const std::function<bool()>& done = {});
    // Has a waiter look at its `done` again: for a change that posts nothing, such as a
    // worker going idle.
    static void WakeWaiters();

    static bool IsMainThread();
    static void SetMainThread();
};
