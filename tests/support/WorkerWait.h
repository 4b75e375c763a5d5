#pragma once

#include <chrono>
#include <functional>

// Runs frames until a condition holds, for steps that wait on a background worker. A
// frame on the virtual clock gives a busy worker only a moment, so on a loaded machine a
// worker's answer may need many more frames than on an idle one: frames run while a job
// is out do not count against `maxFrames`. Only a real hang reaches `hang` of wall time.
class WorkerWait {
public:
    static bool RunUntil(
        const std::function<bool()>& condition, int maxFrames, std::chrono::seconds hang = std::chrono::seconds(60));
};
