#include "platform/core/Async.h"

#include "platform/core/FrameLoop.h"

namespace {

// Ties a hand-finished step to a token: cancelling fails it, finishing unregisters.
void LinkToken(
    const std::shared_ptr<TaskCompletionSource<void>>& tcs, CancellationToken token, std::function<void()> onCancel)
{
    if (!token.CanBeCanceled()) {
        return;
    }
    auto id = token.Register([tcs, onCancel] {
        onCancel();
        tcs->TrySetCanceled();
    });
    tcs->GetTask().OnCompleted([token, id] { token.Unregister(id); });
}

} // namespace

Task<void> Async::Delay(double seconds, CancellationToken token)
{
    auto tcs = std::make_shared<TaskCompletionSource<void>>();
    if (token.IsCancellationRequested()) {
        tcs->TrySetCanceled();
        return tcs->GetTask();
    }
    auto timer = Timers::After(seconds, [tcs] { tcs->TrySetResult(); });
    LinkToken(tcs, token, [timer] { Timers::Cancel(timer); });
    return tcs->GetTask();
}

Task<void> Async::NextFrame(CancellationToken token)
{
    auto tcs = std::make_shared<TaskCompletionSource<void>>();
    if (token.IsCancellationRequested()) {
        tcs->TrySetCanceled();
        return tcs->GetTask();
    }
    FrameLoop::OnNextFrame([tcs] { tcs->TrySetResult(); });
    LinkToken(tcs, token, [] {});
    return tcs->GetTask();
}

Task<void> Async::WhenAll(std::vector<Task<void>> tasks)
{
    std::exception_ptr first;
    for (auto& t : tasks) {
        try {
            co_await t;
        } catch (...) {
            if (!first) {
                first = std::current_exception();
            }
        }
    }
    if (first) {
        std::rethrow_exception(first);
    }
}
