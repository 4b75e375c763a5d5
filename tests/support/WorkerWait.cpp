#include "tests/support/WorkerWait.h"

#include "platform/core/BackgroundQueue.h"
#include "platform/core/FrameLoop.h"

bool WorkerWait::RunUntil(const std::function<bool()>& condition, int maxFrames, std::chrono::seconds hang)
{
    const auto giveUp = std::chrono::steady_clock::now() + hang;
    int counted = 0;
    while (!condition()) {
        if (FrameLoop::IsQuitRequested() || std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        if (BackgroundQueue::BusyJobs() == 0 && counted++ >= maxFrames) {
            return false;
        }
        FrameLoop::RunFrame();
    }
    return true;
}
