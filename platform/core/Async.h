#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/BackgroundQueue.h"
#include "platform/core/CancellationToken.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Task.h"
#include "platform/core/TaskCompletionSource.h"
#include "platform/core/TimeoutException.h"
#include "platform/core/Timers.h"

// The waits an asynchronous step can make, all on the engine clock and all resuming
// on the main thread.
class Async {
public:
    // Finishes `seconds` of engine time from now; a cancelled token ends it at once.
    static Task<void> Delay(double seconds, CancellationToken token = {});
    // Finishes in the next frame.
    static Task<void> NextFrame(CancellationToken token = {});

    // Fails with TimeoutException when `task` has not finished `seconds` from now. A
    // cancelled `token` takes the limit away: the wait then ends with the task alone.
    template <class T>
    static Task<T> Timeout(Task<T> task, double seconds, CancellationToken token = {});

    // Waits for every step; rethrows the first failure after all have finished.
    static Task<void> WhenAll(std::vector<Task<void>> tasks);

    // Runs `job` on a worker and hands its value back on the main thread.
    template <class F>
    static auto Run(F job, BackgroundQueue& queue = BackgroundQueue::Shared()) -> Task<std::invoke_result_t<F>>;
};

template <class T>
Task<T> Async::Timeout(Task<T> task, double seconds, CancellationToken token)
{
    auto tcs = std::make_shared<TaskCompletionSource<T>>();
    auto timer = std::make_shared<std::uint64_t>(0);
    *timer = Timers::After(seconds, [tcs] { tcs->TrySetException(std::make_exception_ptr(TimeoutException())); });
    const auto registration = token.Register([timer] { Timers::Cancel(*timer); });
    task.OnCompleted([task, tcs, timer, token, registration] {
        Timers::Cancel(*timer);
        token.Unregister(registration);
        auto& state = task.GetState();
        state->MarkObserved(); // a failure after the time-out belongs to nobody
        if (auto error = state->Error()) {
            tcs->TrySetException(error);
        } else if constexpr (std::is_void_v<T>) {
            tcs->TrySetResult();
        } else {
            tcs->TrySetResult(state->Value());
        }
    });
    return tcs->GetTask();
}

template <class F>
auto Async::Run(F job, BackgroundQueue& queue) -> Task<std::invoke_result_t<F>>
{
    using R = std::invoke_result_t<F>;
    auto tcs = std::make_shared<TaskCompletionSource<R>>();
    queue.Post([tcs, job = std::move(job)]() mutable {
        try {
            if constexpr (std::is_void_v<R>) {
                job();
                MainThreadQueue::Post([tcs] { tcs->TrySetResult(); });
            } else {
                auto value = std::make_shared<R>(job());
                MainThreadQueue::Post([tcs, value] { tcs->TrySetResult(std::move(*value)); });
            }
        } catch (...) {
            auto error = std::current_exception();
            MainThreadQueue::Post([tcs, error] { tcs->TrySetException(error); });
        }
    });
    return tcs->GetTask();
}
