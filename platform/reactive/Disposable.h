#pragma once

#include <functional>
#include <memory>

#include "platform/reactive/IDisposable.h"

// Disposables made from an action.
class Disposable {
public:
    // Runs `dispose` on the first Dispose only.
    static std::shared_ptr<IDisposable> Create(std::function<void()> dispose);
    // A disposable with nothing to end.
    static std::shared_ptr<IDisposable> Empty();
};
