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
    // Blocks until something is queued or the wait ends; for drivers waiting on workers.
    static bool WaitForWork(std::chrono::milliseconds maxWait);

    static bool IsMainThread();
    static void SetMainThread();
};
