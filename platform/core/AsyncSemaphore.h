#pragma once

#include <deque>
#include <memory>

#include "platform/core/Task.h"
#include "platform/core/TaskCompletionSource.h"

// Permits taken and given back by asynchronous steps on the main thread. A step that
// finds none free waits without blocking the frame; waiters get permits in the order
// they asked.
class AsyncSemaphore {
public:
    explicit AsyncSemaphore(int permits) : _free(permits) {}

    // Finishes once a permit is taken for the caller.
    Task<void> WaitAsync();
    // Gives a permit back, to the longest waiter if any.
    void Release();
    int CurrentCount() const { return _free; }
    std::size_t Waiting() const { return _waiters.size(); }

private:
    int _free;
    std::deque<std::shared_ptr<TaskCompletionSource<void>>> _waiters;
};
