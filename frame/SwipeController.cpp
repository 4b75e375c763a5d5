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
    Installed() = Handler{std::move(onSwipe), owner.Lifetime(), nullptr};
}

void SwipeController::OnSwipeOver(const Component& owner, std::function<void()> onSwipe)
{
    auto covered = std::make_shared<Handler>(std::move(Installed()));
    Installed() = Handler{std::move(onSwipe), owner.Lifetime(), std::move(covered)};
}

SwipeController::Handler& SwipeController::Live()
{
    auto& h = Installed();
    while (h.owner.expired() && h.covered) {
        Handler below = std::move(*h.covered);
        h = std::move(below);
    }
    return h;
}

bool SwipeController::HasHandler()
{
    auto& h = Live();
    return h.action && !h.owner.expired();
}

void SwipeController::Press()
{
    auto& h = Live();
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
