#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

// Main-thread cancellation: a source cancels, tokens observe and run callbacks.
class CancellationToken {
public:
    struct State {
        bool canceled = false;
        std::uint64_t nextId = 1;
        std::map<std::uint64_t, std::function<void()>> callbacks;
    };

    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<State> state) : _state(std::move(state)) {}

    static CancellationToken None() { return {}; }

    bool CanBeCanceled() const { return _state != nullptr; }
    bool IsCancellationRequested() const { return _state && _state->canceled; }

    // Runs at once when already cancelled. Returns 0 when it can never run.
    std::uint64_t Register(std::function<void()> callback) const;
    void Unregister(std::uint64_t id) const;

private:
    std::shared_ptr<State> _state;
};
