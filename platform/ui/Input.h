#pragma once

#include <functional>

#include "platform/render/Key.h"

// Per-frame key state, for components that poll (the back key's controller).
class Input {
public:
    // True in the frame whose input step delivered the key press.
    static bool GetKeyDown(Key key);

    // The event system's part: forget last frame's presses, record a new one.
    static void BeginFrame();
    static void RecordKeyDown(Key key);

    // A layer above the whole interface (a kit's full-screen ad or form) takes the
    // keys while it is on show: they go to it, and no component sees them.
    static void SetKeyGrab(std::function<void(Key)> grab);
    static void ClearKeyGrab() { SetKeyGrab(nullptr); }
    static bool HasKeyGrab();
    // True when a grab took the key.
    static bool OfferToGrab(Key key);
};
