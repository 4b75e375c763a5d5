#pragma once

#include <exception>
#include <memory>

#include "platform/core/MainThreadQueue.h"
#include "platform/core/OperationCanceledException.h"
#include "platform/core/Task.h"

// A step finished by hand: kit callbacks, timers and workers complete it through here.
// Completion must happen on the main thread; post through MainThreadQueue otherwise.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : _producer(std::make_shared<Producer>()), _state(_producer->state) {}

    Task<T> GetTask() const { return Task<T>(_state); }
    bool IsDone() const { return _state->IsDone(); }

    template <class... U>
    bool TrySetResult(U&&... value)
    {
        if (_state->IsDone()) {
            return false;
        }
        _state->SetValue(std::forward<U>(value)...);
        return true;
    }
    bool TrySetException(std::exception_ptr error)
    {
        if (_state->IsDone()) {
            return false;
        }
        _state->Fail(error);
        return true;
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceledException())); }

    template <class... U>
    void SetResult(U&&... value)
    {
        if (!TrySetResult(std::forward<U>(value)...)) {
            throw std::logic_error("a finished step was given a result");
        }
    }
    void SetException(std::exception_ptr error)
    {
        if (!TrySetException(error)) {
            throw std::logic_error("a finished step was given a failure");
        }
    }

private:
    // Shared by the copies of one source: when the last goes unfinished, nothing can
    // finish the step any more, and it is abandoned.
    struct Producer {
        std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
        Producer() = default;
        Producer(const Producer&) = delete;
        Producer& operator=(const Producer&) = delete;
        ~Producer()
        {
            // A step is touched on the main thread only; a worker may hold the last copy.
            if (!MainThreadQueue::IsMainThread()) {
                MainThreadQueue::Post([state = std::move(state)] { state->Abandon(); });
                return;
            }
            auto keep = state;
            keep->Abandon();
        }
    };
    std::shared_ptr<Producer> _producer;
    std::shared_ptr<TaskState<T>> _state;
};
