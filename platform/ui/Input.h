#pragma once

#include "platform/core/Key.h"

// Per-frame key state, for components that poll (the back key's controller).
class Input {
public:
    // True in the frame whose input step delivered the key press.
    static bool GetKeyDown(Key key);

    // The event system's part: forget last frame's presses, record a new one.
    static void BeginFrame();
    static void RecordKeyDown(Key key);
};
