#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/core/SuspendedFrame.h"
#include "platform/core/TaskState.h"

// An asynchronous step as a coroutine. It starts at once, runs on the main thread and
// resumes there: everything that completes a step does so from the main thread.
// A step that fails and is never awaited writes its failure to the log.
template <class T = void>
class Task;

namespace task_detail {

template <class T>
struct PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

    PromiseBase() = default;
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    // A coroutine destroyed before it returned can never finish its step.
    ~PromiseBase() { state->Abandon(); }

    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->Fail(std::current_exception()); }
};

template <class T>
struct Promise : PromiseBase<T> {
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& value)
    {
        this->state->SetValue(T(std::forward<U>(value)));
    }
};

template <>
struct Promise<void> : PromiseBase<void> {
    Task<void> get_return_object();
    void return_void() { this->state->SetValue(); }
};

} // namespace task_detail

template <class T>
class Task {
public:
    using promise_type = task_detail::Promise<T>;
    using State = TaskState<T>;

    Task() = default;
    explicit Task(std::shared_ptr<State> state) : _state(std::move(state)) {}

    bool IsValid() const { return _state != nullptr; }
    bool IsCompleted() const { return _state && _state->IsDone(); }
    bool IsFaulted() const { return _state && _state->IsFaulted(); }
    bool IsCanceled() const { return _state && _state->IsCanceled(); }
    bool IsCompletedSuccessfully() const { return IsCompleted() && !_state->Error(); }
    std::exception_ptr Error() const { return _state ? _state->Error() : nullptr; }

    // The value of a finished step; throws its failure, or when it has not finished.
    decltype(auto) Result() const
    {
        if (!_state) {
            throw std::logic_error("an empty step has no result");
        }
        return _state->Value();
    }

    // Runs when the step finishes (at once when it has), without observing a failure.
    void OnCompleted(std::function<void()> continuation) const { _state->OnDone(std::move(continuation)); }

    // Marks that nobody waits for the step; a failure is still logged.
    void Forget() const {}

    const std::shared_ptr<State>& GetState() const { return _state; }

    auto operator co_await() const
    {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const { return state->IsDone(); }
            void await_suspend(std::coroutine_handle<> handle) const
            {
                // Held here: an abandoned step destroys this coroutine, and this
                // awaiter with it, before OnDone returns.
                auto keep = state;
                auto frame = std::make_shared<SuspendedFrame>(handle);
                keep->OnDone([frame] { frame->Resume(); });
            }
            decltype(auto) await_resume() const
            {
                if constexpr (std::is_void_v<T>) {
                    state->TakeValue();
                } else {
                    return state->TakeValue();
                }
            }
        };
        if (!_state) {
            throw std::logic_error("an empty step was awaited");
        }
        return Awaiter{_state};
    }

private:
    std::shared_ptr<State> _state;
};

namespace task_detail {

template <class T>
Task<T> Promise<T>::get_return_object()
{
    return Task<T>(this->state);
}

inline Task<void> Promise<void>::get_return_object() { return Task<void>(this->state); }

} // namespace task_detail
