#pragma once

#include <functional>
#include <memory>

#include "platform/reactive/IDisposable.h"

// A stream of values. Subscribing returns the handle that ends the subscription;
// dropping the handle does not end it.
template <class T>
class IObservable {
public:
    virtual ~IObservable() = default;
    virtual std::shared_ptr<IDisposable> Subscribe(
        std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) = 0;
};
