#include "platform/core/Async.h"

#include "platform/core/FrameLoop.h"

namespace {

// Drops the step's cancel registration when the step's last wait goes, whether it ran or
// was dropped unrun because the step was abandoned: exactly once either way.
struct TokenRegistration {
    CancellationToken token;
    std::uint64_t id;
    TokenRegistration(CancellationToken t, std::uint64_t i) : token(std::move(t)), id(i) {}
    TokenRegistration(const TokenRegistration&) = delete;
    TokenRegistration& operator=(const TokenRegistration&) = delete;
    ~TokenRegistration() { token.Unregister(id); }
};

// Ties a hand-finished step to a token: cancelling fails it, finishing unregisters. The
// token holds the step weakly: the step holds the token through its continuation, and a
// step whose timer is dropped unfired (as the program ends) must still be freed.
void LinkToken(
    const std::shared_ptr<TaskCompletionSource<void>>& tcs, CancellationToken token, std::function<void()> onCancel)
{
    if (!token.CanBeCanceled()) {
        return;
    }
    std::weak_ptr<TaskCompletionSource<void>> weak = tcs;
    auto id = token.Register([weak, onCancel = std::move(onCancel)] {
        if (auto source = weak.lock()) {
            onCancel();
            source->TrySetCanceled();
        }
    });
    if (id == 0) {
        return;
    }
    auto registration = std::make_shared<TokenRegistration>(std::move(token), id);
    tcs->GetTask().OnCompleted([registration] {});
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
