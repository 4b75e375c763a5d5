#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Worker threads that run jobs off the main thread. With one thread the jobs run one
// at a time, in the order they were posted. Jobs hand results back through
// MainThreadQueue; they never touch game state themselves. A worker is made when a job
// finds none free, up to the number asked for: a thread costs the start a fraction of a
// millisecond, and most queues have nothing to do until long after it.
class BackgroundQueue {
public:
    // Whether the queue's jobs hand a result back to the main thread when they end.
    enum class Answer {
        PostsBack,
        Silent
    };

    // At most `threads` jobs run at once (one when 0).
    explicit BackgroundQueue(std::size_t threads = 1, Answer answer = Answer::PostsBack);
    ~BackgroundQueue(); // finishes the queued jobs, then joins
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    void Post(std::function<void()> job);
    // For a job of a few microseconds: it waits for a busy worker instead of making one
    // of its own, since a thread costs far more than the wait. A worker is made only
    // when the queue has none.
    void PostQuick(std::function<void()> job);
    // Blocks until every posted job has finished.
    void WaitIdle();

    // A shared pool for one-off jobs that need no order.
    static BackgroundQueue& Shared();
    // Jobs posted to a queue that posts back and not yet finished: what a frame on the
    // virtual clock may wait for. Silent jobs never make a frame wait.
    static std::size_t BusyJobs();

private:
    void Enqueue(std::function<void()> job, bool quick);
    void Work();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _jobs;
    std::size_t _running = 0;
    std::size_t _maxThreads;
    bool _stopping = false;
    bool _postsBack;
    std::vector<std::thread> _threads;
};
