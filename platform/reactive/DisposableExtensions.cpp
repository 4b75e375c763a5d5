#include "platform/reactive/DisposableExtensions.h"

std::shared_ptr<IDisposable> DisposableExtensions::AddTo(
    std::shared_ptr<IDisposable> disposable, CompositeDisposable& owner)
{
    owner.Add(disposable);
    return disposable;
}

std::shared_ptr<IDisposable> DisposableExtensions::AddTo(
    std::shared_ptr<IDisposable> disposable, const CancellationToken& token)
{
    if (!disposable) {
        return disposable;
    }
    token.Register([disposable] { disposable->Dispose(); });
    return disposable;
}
