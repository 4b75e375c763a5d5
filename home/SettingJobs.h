#pragma once

#include <functional>

// The settings' background writes: one job per change, run off the main thread one at
// a time in the order of the changes, so the last value chosen is the one stored.
class SettingJobs {
public:
    static void Post(std::function<void()> job);
    // Blocks until every posted job has finished.
    static void WaitIdle();
};
