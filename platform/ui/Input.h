#pragma once

#include "platform/render/Key.h"

// Per-frame key state, for components that poll (the back key's controller).
class Input {
public:
    // True in the frame whose input step delivered the key press.
    static bool GetKeyDown(Key key);
    // Hides this frame's press from later readers: a system dialog takes the back key
    // before the game sees it.
    static void ConsumeKeyDown(Key key);

    // The event system's part: forget last frame's presses, record a new one.
    static void BeginFrame();
    static void RecordKeyDown(Key key);
};
