#include "platform/scene/Routine.h"

#include <algorithm>
#include <vector>

#include "platform/core/CancellationTokenSource.h"
#include "platform/core/FrameLoop.h"
#include "platform/scene/Component.h"

struct Routine::State {
    CancellationTokenSource source;
    std::weak_ptr<const void> host;
    // Kept while the routine runs: a lambda's captures live in it, not in the coroutine.
    Body body;
    Task<void> task;
};

namespace {

std::vector<std::shared_ptr<Routine::State>>& Running()
{
    static std::vector<std::shared_ptr<Routine::State>> running;
    return running;
}

void EnsureHook()
{
    static int hook = 0;
    if (!FrameLoop::HasHook(hook)) {
        // Before tweens and destruction, so a host destroyed last frame stops its routine
        // before anything of this frame resumes it.
        hook = FrameLoop::AddHook(FramePhase::Input, [] { Routine::CancelOrphans(); });
    }
}

} // namespace

Routine Routine::Start(const Component& host, Body body)
{
    auto state = std::make_shared<State>();
    state->host = host.Lifetime();
    if (host.IsDestroyed()) {
        state->source.Cancel();
    }
    EnsureHook();
    Running().push_back(state);
    state->body = std::move(body);
    state->task = state->body(state->source.Token());
    return Routine(state);
}

void Routine::Stop()
{
    if (_state && !_state->source.IsCancellationRequested()) {
        _state->source.Cancel();
    }
}

bool Routine::IsRunning() const
{
    return _state && !_state->source.IsCancellationRequested() && _state->task.IsValid() && !_state->task.IsCompleted();
}

void Routine::CancelOrphans()
{
    auto& running = Running();
    // Copied: a cancellation may resume a routine that starts another.
    auto now = running;
    for (auto& state : now) {
        if (state->host.expired() && !state->source.IsCancellationRequested()) {
            state->source.Cancel();
        }
    }
    std::erase_if(running, [](const std::shared_ptr<State>& s) { return s->task.IsValid() && s->task.IsCompleted(); });
}
