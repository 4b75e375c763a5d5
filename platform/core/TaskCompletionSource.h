#pragma once

#include <exception>
#include <memory>

#include "platform/core/OperationCanceledException.h"
#include "platform/core/Task.h"

// A step finished by hand: kit callbacks, timers and workers complete it through here.
// Completion must happen on the main thread; post through MainThreadQueue otherwise.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : _state(std::make_shared<TaskState<T>>()) {}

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
    std::shared_ptr<TaskState<T>> _state;
};
