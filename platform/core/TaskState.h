#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <vector>

// The shared outcome of one asynchronous step: its value or failure, and the
// continuations that wait for it. Touched on the main thread only.
class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    // A failure that nobody awaited is written to the log here, unless the handler
    // takes it.
    ~TaskStateBase();

    // Sees each failure that nobody awaited first; returning true takes it, so that it
    // is not logged. Null leaves every one to the log.
    using UnobservedFailureHandler = std::function<bool(const std::exception&)>;
    static void SetUnobservedFailureHandler(UnobservedFailureHandler handler);

    bool IsDone() const { return _done; }
    bool IsFaulted() const { return _done && _error && !_canceled; }
    bool IsCanceled() const { return _done && _canceled; }
    std::exception_ptr Error() const { return _error; }

    // Runs the continuation when the step finishes (at once when it has). A step
    // that can no longer finish drops it unrun instead.
    void OnDone(std::function<void()> continuation);
    void Fail(std::exception_ptr error);
    // Nothing can finish the step any more (its producer is gone): the continuations
    // are dropped unrun, so that what they hold (a suspended coroutine, which holds
    // this step in turn) is freed instead of keeping each other alive for ever.
    void Abandon();
    bool IsAbandoned() const { return _abandoned; }
    void MarkObserved() { _observed = true; }
    // Throws the failure, if any, and marks it observed.
    void Rethrow();

protected:
    void Finish();

private:
    std::exception_ptr _error;
    bool _done = false;
    bool _canceled = false;
    bool _observed = false;
    bool _abandoned = false;
    std::vector<std::function<void()>> _continuations;
};

template <class T>
class TaskState : public TaskStateBase {
public:
    void SetValue(T value)
    {
        _value.emplace(std::move(value));
        Finish();
    }
    T TakeValue()
    {
        Rethrow();
        return std::move(*_value);
    }
    const T& Value()
    {
        Rethrow();
        return *_value;
    }

private:
    std::optional<T> _value;
};

template <>
class TaskState<void> : public TaskStateBase {
public:
    void SetValue() { Finish(); }
    void TakeValue() { Rethrow(); }
    void Value() { Rethrow(); }
};
