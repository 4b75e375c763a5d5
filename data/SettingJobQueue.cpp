#include "data/SettingJobQueue.h"

#include <exception>
#include <string>

#include "platform/core/BackgroundQueue.h"
#include "platform/core/Log.h"

namespace {

BackgroundQueue& Queue()
{
    // Never destroyed: a job must not outlive the store's statics at exit. The program
    // waits for the queue before it ends instead. Its jobs only write the store and
    // post nothing back, so a headless frame never waits for them.
    static BackgroundQueue* queue = new BackgroundQueue(1, BackgroundQueue::Answer::Silent);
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
