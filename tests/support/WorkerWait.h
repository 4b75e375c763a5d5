#pragma once

#include <chrono>
#include <functional>

// Waits on background workers for tests, so that no test depends on how fast a worker
// runs on a loaded machine. A frame on the virtual clock gives a busy worker only a
// moment before the clock moves on; only a real hang should fail a test.
class WorkerWait {
public:
    // Runs frames until a condition holds; frames run while a job is out do not count
    // against `maxFrames`.
    static bool RunUntil(
        const std::function<bool()>& condition, int maxFrames, std::chrono::seconds hang = std::chrono::seconds(60));

    // Makes each frame, before it handles the main-thread queue, wait for busy workers
    // until one answers, as if workers took no time. Returns the frame hook's id.
    static int InstallFrameWait(std::chrono::seconds hang = std::chrono::seconds(30));
};
