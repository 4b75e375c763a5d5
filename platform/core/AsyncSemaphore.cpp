/*
 * Hands out permits, and passes a released one straight to the front waiter without raising _free,
 * so no newcomer can take it first.
 */
#include "platform/core/AsyncSemaphore.h"

Task<void> AsyncSemaphore::WaitAsync()
{
    auto tcs = std::make_shared<TaskCompletionSource<void>>();
    if (_free > 0) {
        --_free;
        tcs->SetResult();
    } else {
        _waiters.push_back(tcs);
    }
    return tcs->GetTask();
}

void AsyncSemaphore::Release()
{
    if (_waiters.empty()) {
        ++_free;
        return;
    }
    auto next = _waiters.front();
    _waiters.pop_front();
    next->SetResult();
}
