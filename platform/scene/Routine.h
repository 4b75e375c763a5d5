#pragma once

#include <functional>
#include <memory>

#include "platform/core/CancellationToken.h"
#include "platform/core/Task.h"

class Component;

// A resumable routine run on a component. Its token is cancelled when the component
// is destroyed or the routine is stopped, so every wait on that token ends there and
// the routine goes no further.
class Routine {
public:
    using Body = std::function<Task<void>(CancellationToken)>;

    Routine() = default;

    static Routine Start(const Component& host, Body body);
    // Stopping an empty or finished routine does nothing.
    void Stop();
    bool IsRunning() const;

    // Cancels the routines whose hosts are gone; the frame loop calls it each frame.
    static void CancelOrphans();

    // What a routine shares with its handles and the frame's check.
    struct State;

private:
    explicit Routine(std::shared_ptr<State> state) : _state(std::move(state)) {}

    std::shared_ptr<State> _state;
};
