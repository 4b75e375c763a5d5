/*
 * Ends disposables when their owner does, by one of three routes: a group, an object's lifetime or
 * a cancellation token. A Subscription checks the lifetime itself, while any other disposable goes
 * into one list that Sweep walks in the frame loop's destroy phase, disposing those whose lifetime
 * has expired.
 */
#include "platform/reactive/DisposableExtensions.h"

#include <utility>
#include <vector>

#include "platform/core/FrameLoop.h"
#include "platform/reactive/Subscription.h"

namespace {

struct Tie {
    std::weak_ptr<const void> lifetime;
    std::shared_ptr<IDisposable> disposable;
};

std::vector<Tie>& Ties()
{
    static std::vector<Tie> ties;
    return ties;
}

void Sweep()
{
    auto& ties = Ties();
    std::vector<std::shared_ptr<IDisposable>> ended;
    std::erase_if(ties, [&ended](Tie& tie) {
        if (!tie.lifetime.expired()) {
            return false;
        }
        ended.push_back(std::move(tie.disposable));
        return true;
    });
    // Disposed after the list is settled, since a dispose may tie something new.
    for (auto& disposable : ended) {
        disposable->Dispose();
    }
}

void Watch(std::weak_ptr<const void> lifetime, std::shared_ptr<IDisposable> disposable)
{
    static int hook = 0;
    // The hook is renewed whenever the list is empty before an add, and the previous one is
    // removed first so that Sweep is not registered twice.
    if (Ties().empty()) {
        FrameLoop::RemoveHook(hook);
        hook = FrameLoop::AddHook(FramePhase::Destroy, Sweep);
    }
    Ties().push_back({std::move(lifetime), std::move(disposable)});
}

} // namespace

std::shared_ptr<IDisposable> DisposableExtensions::AddTo(
    std::shared_ptr<IDisposable> disposable, CompositeDisposable& owner)
{
    owner.Add(disposable);
    return disposable;
}

std::shared_ptr<IDisposable> DisposableExtensions::AddTo(
    std::shared_ptr<IDisposable> disposable, std::weak_ptr<const void> lifetime)
{
    if (!disposable) {
        return disposable;
    }
    if (auto subscription = std::dynamic_pointer_cast<Subscription>(disposable)) {
        subscription->TieTo(std::move(lifetime));
    } else if (lifetime.expired()) {
        disposable->Dispose();
    } else {
        Watch(std::move(lifetime), disposable);
    }
    return disposable;
}

std::shared_ptr<IDisposable> DisposableExtensions::AddTo(
    std::shared_ptr<IDisposable> disposable, const CancellationToken& token)
{
    if (!disposable) {
        return disposable;
    }
    // The lambda shares ownership, so the disposable outlives a caller that drops the returned
    // handle for as long as the callback is kept.
    token.Register([disposable] { disposable->Dispose(); });
    return disposable;
}
