#pragma once

#include <functional>
#include <memory>

#include "platform/scene/Component.h"

// Gives the back key to one handler at a time; installing one replaces the last.
// A handler lives no longer than the component that installed it: once that is
// destroyed, a back press does nothing until another handler is installed.
class SwipeController : public Component {
public:
    static void OnSwipe(const Component& owner, std::function<void()> onSwipe);
    // Installs a handler over the current one: once its owner is gone, the handler it
    // covered has the back key again. For popups opened over a screen whose own back
    // action must survive them.
    static void OnSwipeOver(const Component& owner, std::function<void()> onSwipe);
    // True while a handler is installed and its owner lives.
    static bool HasHandler();
    // What a back press does: runs the live handler, if any.
    static void Press();

protected:
    void Update() override;

private:
    struct Handler {
        std::function<void()> action;
        std::weak_ptr<const void> owner;
        std::shared_ptr<Handler> covered;
    };
    static Handler& Installed();
    // Drops handlers whose owners are gone, uncovering what lay below them.
    static Handler& Live();
};
