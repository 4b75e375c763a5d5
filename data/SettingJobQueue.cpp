#include "data/SettingJobQueue.h"

#include <exception>
#include <string>

#include "platform/core/BackgroundQueue.h"
#include "platform/core/Log.h"

namespace {

BackgroundQueue& Queue()
{
    // Never destroyed: a job must not outlive the store's statics at exit. The program
    // waits for the queue before it ends instead.
    static BackgroundQueue* queue = new BackgroundQueue(1);
    return *queue;
}

} // namespace

void SettingJobQueue::Post(std::function<void()> job)
{
    Queue().Post([job = std::move(job)] {
        try {
            job();
        } catch (const std::exception& e) {
            Log::Error(std::string("A settings job failed: ") + e.what());
        }
    });
}

void SettingJobQueue::WaitIdle() { Queue().WaitIdle(); }
