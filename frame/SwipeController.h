#pragma once

#include <functional>
#include <memory>

#include "platform/scene/Component.h"

// Gives the back key to one handler at a time; installing one replaces the last.
// A handler lives no longer than the component that installed it: once that is
// destroyed, a back press does nothing until another handler is installed.
class SwipeController : public Component {
public:
    struct Handler {
        std::function<void()> action;
        std::weak_ptr<const void> owner;
    };

    static void OnSwipe(const Component& owner, std::function<void()> onSwipe);
    // True while a handler is installed and its owner lives.
    static bool HasHandler();
    // What a back press does: runs the live handler, if any.
    static void Press();
    // The handler in force, for a popup that takes the key and gives it back.
    static Handler Current();
    // Gives the key back to `saved` while `owner` still holds it (also once `owner` is
    // destroyed); a handler installed since then stays.
    static void Restore(const Component& owner, Handler saved);

protected:
    void Update() override;

private:
    static Handler& Installed();
};
