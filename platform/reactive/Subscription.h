#pragma once

#include <functional>
#include <memory>

#include "platform/reactive/IDisposable.h"

// The handle of one subscription. Its source asks IsLive before every delivery, so a
// subscription tied to an owner's lifetime never reaches the owner once it is gone.
class Subscription final : public IDisposable {
public:
    // `release` frees what the source holds for the subscription, once.
    explicit Subscription(std::function<void()> release) : _release(std::move(release)) {}

    void Dispose() override;
    // Ends the subscription when `lifetime` expires.
    void TieTo(std::weak_ptr<const void> lifetime);
    // False once disposed or once the owner is gone, in which case it disposes itself.
    bool IsLive();
    // The same without ending anything.
    bool IsEnded() const { return _disposed || (_tied && _lifetime.expired()); }

private:
    std::function<void()> _release;
    std::weak_ptr<const void> _lifetime;
    bool _tied = false;
    bool _disposed = false;
};
