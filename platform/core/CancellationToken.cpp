/*
 * Implements both sides of cancellation over one shared state: tokens add and remove callbacks by
 * id, and a source sets the flag and runs them.
 */
#include "platform/core/CancellationToken.h"

#include "platform/core/CancellationTokenSource.h"
#include "platform/core/Timers.h"

std::uint64_t CancellationToken::Register(std::function<void()> callback) const
{
    if (!_state) {
        return 0;
    }
    if (_state->canceled) {
        callback();
        return 0;
    }
    auto id = _state->nextId++;
    _state->callbacks.emplace(id, std::move(callback));
    return id;
}

void CancellationToken::Unregister(std::uint64_t id) const
{
    if (_state) {
        _state->callbacks.erase(id);
    }
}

void CancellationTokenSource::Cancel()
{
    if (_state->canceled) {
        return;
    }
    // Set before any callback runs, so one that calls Cancel again returns at once and one that
    // registers another has it run immediately.
    _state->canceled = true;
    auto callbacks = std::move(_state->callbacks);
    _state->callbacks.clear();
    for (auto& [id, callback] : callbacks) {
        callback();
    }
}

void CancellationTokenSource::CancelAfter(double seconds)
{
    // Held weakly, so a pending timer does not keep the state alive.
    std::weak_ptr<CancellationToken::State> weak = _state;
    Timers::After(seconds, [weak] {
        if (auto state = weak.lock()) {
            CancellationTokenSource source;
            source._state = state;
            source.Cancel();
        }
    });
}
