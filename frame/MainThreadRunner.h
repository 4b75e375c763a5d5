#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

// Runs on the main thread the actions that code elsewhere hands it. The queue
// belongs to the process, not to a runner, so nothing posted during a scene reload
// is lost and workers never race a runner being replaced; each frame drains it to
// empty, actions posted while it drains included.
class MainThreadRunner : public Component {
public:
    // Safe from any thread.
    static void RunMethod(std::function<void()> action);
    // Runs only if `owner` (an object's or a component's Lifetime) still lives when its
    // turn comes, so a callback that outlives its object does nothing.
    static void RunMethod(std::weak_ptr<const void> owner, std::function<void()> action);
    static Routine StartRoutine(Routine::Body routine);
    static void StopRoutine(Routine& routine);

    static MainThreadRunner* Instance();
    // Runs queued actions, oldest first, until none is left; returns how many ran.
    static std::size_t Drain();
    static std::size_t Pending();

protected:
    void Awake() override;

private:
    static void EnsureHook();

    static inline Handle<MainThreadRunner> _instance;
};
