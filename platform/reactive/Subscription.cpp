/*
 * Runs the release action once, on Dispose or when IsLive finds the tied lifetime expired.
 */
#include "platform/reactive/Subscription.h"

void Subscription::Dispose()
{
    if (_disposed) {
        return;
    }
    // Set before the release runs, so a release that disposes again returns at once.
    _disposed = true;
    auto release = std::move(_release);
    _release = nullptr;
    if (release) {
        release();
    }
}

void Subscription::TieTo(std::weak_ptr<const void> lifetime)
{
    _lifetime = std::move(lifetime);
    _tied = true;
}

bool Subscription::IsLive()
{
    if (!_disposed && _tied && _lifetime.expired()) {
        Dispose();
    }
    return !_disposed;
}
