#pragma once

#include <functional>
#include <memory>

#include "platform/scene/Component.h"

// Gives the back key to one handler at a time; installing one replaces the last.
// The open popups come first: while one is open, back runs the newest popup's own back
// action, so no screen action ever runs from under a window. A handler whose owner has
// gone stays installed until another replaces it, and then runs only its leftover
// action, which must touch nothing of the owner; without one, a press does nothing.
class SwipeController : public Component {
public:
    static void OnSwipe(const Component& owner, std::function<void()> onSwipe, std::function<void()> leftover = {});
    // True while a handler is installed and its owner lives.
    static bool HasHandler();
    // What a back press does: the newest popup's back action, else the installed
    // handler (or what its owner left behind).
    static void Press();

protected:
    void Update() override;

private:
    struct Handler {
        std::function<void()> action;
        std::function<void()> leftover;
        std::weak_ptr<const void> owner;
    };
    static Handler& Installed();
};
