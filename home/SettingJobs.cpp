/*
 * Passes both calls to one shared queue, created at the first use of either and never deleted.
 */
#include "home/SettingJobs.h"

#include "platform/core/BackgroundQueue.h"

namespace {

BackgroundQueue& Queue()
{
    static BackgroundQueue* queue = new BackgroundQueue(1); // outlives the scene's last objects
    return *queue;
}

} // namespace

void SettingJobs::Post(std::function<void()> job) { Queue().Post(std::move(job)); }

void SettingJobs::WaitIdle() { Queue().WaitIdle(); }
