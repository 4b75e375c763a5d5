#pragma once

#include <functional>

// The background jobs of the settings controls: off the main thread, one at a time,
// in the order they were posted, so the stored value is always the last one chosen.
// Whoever must see that value (a session about to start, the program quitting) waits
// for the queue first.
class SettingJobQueue {
public:
    // Safe from any thread. A job that throws is logged and the next one runs.
    static void Post(std::function<void()> job);
    // Blocks until every posted job has finished. Never call it from a job.
    static void WaitIdle();
};
