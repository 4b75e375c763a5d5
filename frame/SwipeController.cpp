#include "frame/SwipeController.h"

#include <cstdint>

#include "frame/PopupManager.h"
#include "platform/core/EngineTime.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Input.h"

SwipeController::Handler& SwipeController::Installed()
{
    static Handler handler;
    return handler;
}

void SwipeController::OnSwipe(const Component& owner, std::function<void()> onSwipe, std::function<void()> leftover)
{
    Installed() = Handler{std::move(onSwipe), std::move(leftover), owner.Lifetime()};
}

bool SwipeController::HasHandler()
{
    auto& h = Installed();
    return h.action && !h.owner.expired();
}

void SwipeController::Press()
{
    if (auto* popups = GameObject::FindObjectOfType<PopupManager>(); popups && popups->PressBack()) {
        return;
    }
    auto& h = Installed();
    if (h.owner.expired()) {
        // What the owner held goes with it; only the leftover may run.
        h.action = nullptr;
        if (h.leftover) {
            auto leftover = h.leftover;
            leftover();
        }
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
