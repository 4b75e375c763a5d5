#include "platform/core/BackgroundQueue.h"

#include <atomic>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"

namespace {
std::atomic<std::size_t> g_busy{0};
} // namespace

std::size_t BackgroundQueue::BusyJobs() { return g_busy.load(); }

BackgroundQueue::BackgroundQueue(std::size_t threads, Answer answer)
    : _maxThreads(threads ? threads : 1), _postsBack(answer == Answer::PostsBack)
{}

BackgroundQueue::~BackgroundQueue()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    // A job still running may post another and make a worker for it as we join, so the
    // list is read under the lock, one worker at a time, until none is left.
    for (std::size_t i = 0;; ++i) {
        std::thread worker;
        {
            std::lock_guard lock(_mutex);
            if (i == _threads.size()) {
                break;
            }
            worker = std::move(_threads[i]);
        }
        worker.join();
    }
}

void BackgroundQueue::Post(std::function<void()> job) { Enqueue(std::move(job), false); }

void BackgroundQueue::PostQuick(std::function<void()> job) { Enqueue(std::move(job), true); }

void BackgroundQueue::Enqueue(std::function<void()> job, bool quick)
{
    {
        std::lock_guard lock(_mutex);
        // Each worker that runs no job takes one of the queued jobs; a job more than
        // they can take wants a worker of its own. Made first, so that a thread the
        // system refuses leaves no job behind that nothing runs.
        const bool wanted = quick ? _threads.empty() : _jobs.size() + 1 > _threads.size() - _running;
        if (wanted && _threads.size() < _maxThreads) {
            _threads.emplace_back([this] { Work(); });
        }
        _jobs.push_back(std::move(job));
        if (_postsBack) {
            ++g_busy;
        }
    }
    _wake.notify_one();
}

void BackgroundQueue::WaitIdle()
{
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _jobs.empty() && _running == 0; });
}

void BackgroundQueue::Work()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_jobs.empty()) {
                return;
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
            ++_running;
        }
        try {
            job();
        } catch (const std::exception& e) {
            Log::Error(std::string("A background job failed: ") + e.what());
        } catch (...) {
            Log::Error("A background job failed with an unknown error");
        }
        // What the job holds goes before it counts as done: whoever waited for the queue
        // to go idle may rely on the job's captures being released.
        job = nullptr;
        {
            std::lock_guard lock(_mutex);
            --_running;
            if (_postsBack) {
                --g_busy;
            }
        }
        _idle.notify_all();
        if (_postsBack) {
            // A frame waiting for this job's answer stops waiting once it is done, even
            // when it posted its answer before the frame began or posted none.
            MainThreadQueue::WakeWaiters();
        }
    }
}

BackgroundQueue& BackgroundQueue::Shared()
{
    static BackgroundQueue shared(4);
    return shared;
}
