/*
 * Runs or holds back frames depending on whether background jobs are out, with a real-time limit
 * against hangs.
 */
#include "tests/support/WorkerWait.h"

#include "platform/core/BackgroundQueue.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/MainThreadQueue.h"

bool WorkerWait::RunUntil(const std::function<bool()>& condition, int maxFrames, std::chrono::seconds hang)
{
    const auto giveUp = std::chrono::steady_clock::now() + hang;
    int counted = 0;
    while (!condition()) {
        if (FrameLoop::IsQuitRequested() || std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        // The count rises only when no job is busy. With `maxFrames` 3, three idle frames run and
        // the fourth check gives up.
        if (BackgroundQueue::BusyJobs() == 0 && counted++ >= maxFrames) {
            return false;
        }
        FrameLoop::RunFrame();
    }
    return true;
}

int WorkerWait::InstallFrameWait(std::chrono::seconds hang)
{
    return FrameLoop::AddHook(FramePhase::Input, [hang] {
        const auto giveUp = std::chrono::steady_clock::now() + hang;
        while (BackgroundQueue::BusyJobs() > 0 && MainThreadQueue::Pending() == 0 &&
            std::chrono::steady_clock::now() < giveUp) {
            // Short waits bring the loop back to its own checks, the deadline among them.
            MainThreadQueue::WaitForWork(
                std::chrono::milliseconds(50), [] { return BackgroundQueue::BusyJobs() == 0; });
        }
    });
}
