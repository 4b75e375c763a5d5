#pragma once

#include <memory>

#include "platform/core/CancellationToken.h"
#include "platform/reactive/CompositeDisposable.h"
#include "platform/reactive/IDisposable.h"

// Ties a subscription to an owner's life. An owner either keeps a CompositeDisposable
// that it disposes when it goes, or a cancellation token that it cancels when it goes.
class DisposableExtensions {
public:
    // Returns `disposable` so that the call can close a subscribe expression.
    static std::shared_ptr<IDisposable> AddTo(std::shared_ptr<IDisposable> disposable, CompositeDisposable& owner);
    // Disposes when the token is cancelled, or at once when it already is.
    static std::shared_ptr<IDisposable> AddTo(std::shared_ptr<IDisposable> disposable, const CancellationToken& token);
};
