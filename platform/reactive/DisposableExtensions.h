#pragma once

#include <memory>

#include "platform/core/CancellationToken.h"
#include "platform/reactive/CompositeDisposable.h"
#include "platform/reactive/IDisposable.h"

// Ties a subscription to an owner's life: to the lifetime token that scene objects
// hand out, to a CompositeDisposable that the owner disposes when it goes, or to a
// cancellation token that it cancels when it goes.
class DisposableExtensions {
public:
    // Returns `disposable` so that the call can close a subscribe expression.
    static std::shared_ptr<IDisposable> AddTo(std::shared_ptr<IDisposable> disposable, CompositeDisposable& owner);
    // Once the lifetime has expired, a subscription delivers nothing more and ends itself
    // at its next delivery; any other disposable is disposed by a check after each
    // frame's destruction step.
    static std::shared_ptr<IDisposable> AddTo(
        std::shared_ptr<IDisposable> disposable, std::weak_ptr<const void> lifetime);
    // Disposes when the token is cancelled, or at once when it already is.
    static std::shared_ptr<IDisposable> AddTo(std::shared_ptr<IDisposable> disposable, const CancellationToken& token);
};
