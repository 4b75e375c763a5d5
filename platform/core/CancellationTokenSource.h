#pragma once

#include <memory>

#include "platform/core/CancellationToken.h"

class CancellationTokenSource {
public:
    CancellationTokenSource() : _state(std::make_shared<CancellationToken::State>()) {}

    CancellationToken Token() const { return CancellationToken(_state); }
    bool IsCancellationRequested() const { return _state->canceled; }
    // Runs the registered callbacks once, in registration order.
    void Cancel();
    // Cancels after this many seconds of engine time.
    void CancelAfter(double seconds);

private:
    std::shared_ptr<CancellationToken::State> _state;
};
