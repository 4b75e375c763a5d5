#pragma once

#include <functional>

#include "platform/core/Key.h"

// Per-frame key state, for components that poll (the back key's controller).
class Input {
public:
    // Returns false once it no longer wants the keyboard; the key then goes on as usual.
    using KeyOwner = std::function<bool(Key)>;

    // True in the frame whose input step delivered the key press.
    static bool GetKeyDown(Key key);
    // Hides this frame's press from later readers: a system dialog takes the back key
    // before the game sees it.

    // The event system's part: forget last frame's presses, record a new one.
    static void BeginFrame();
    static void RecordKeyDown(Key key);

    // An overlay that owns the keyboard (a full-screen system view) hears every key
    // press itself; while it is held nobody else sees them. The newest owner wins.
    static int AddKeyOwner(KeyOwner owner);
    static void RemoveKeyOwner(int id);
    // Hands the key to the newest owner; false when there is none or it let the key pass.
    static bool OfferToOwner(Key key);
};
