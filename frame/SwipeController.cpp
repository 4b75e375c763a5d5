#include "frame/SwipeController.h"

#include <cstdint>

#include "platform/core/EngineTime.h"
#include "platform/ui/Input.h"

SwipeController::Handler& SwipeController::Installed()
{
    static Handler handler;
    return handler;
}

void SwipeController::OnSwipe(const Component& owner, std::function<void()> onSwipe)
{
    Installed() = Handler{std::move(onSwipe), owner.Lifetime()};
}

bool SwipeController::HasHandler()
{
    auto& h = Installed();
    return h.action && !h.owner.expired();
}

void SwipeController::Press()
{
    auto& h = Installed();
    if (h.owner.expired()) {
        // Drop what the handler holds along with its owner.
        h.action = nullptr;
        return;
    }
    if (h.action) {
        // A copy: the handler may install another in its place.
        auto action = h.action;
        action();
    }
}

SwipeController::Handler SwipeController::Current() { return Installed(); }

void SwipeController::Restore(const Component& owner, Handler saved)
{
    auto& h = Installed();
    const auto mine = owner.Lifetime();
    // Compared by identity: an expired owner still matches itself.
    const bool held = !h.owner.owner_before(mine) && !mine.owner_before(h.owner);
    if (held) {
        h = std::move(saved);
    }
}

void SwipeController::Update()
{
    // A second controller arriving with a reloaded scene must not run the handler twice.
    static std::int64_t handledFrame = -1;
    if (!Input::GetKeyDown(Key::Back) || handledFrame == EngineTime::FrameCount()) {
        return;
    }
    handledFrame = EngineTime::FrameCount();
    Press();
}
