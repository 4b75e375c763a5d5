#pragma once

#include <string>

#include "platform/core/InputEventType.h"
#include "platform/core/Key.h"
#include "platform/core/Vector2.h"

// One input event in window pixels (origin top-left, y down).
struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    // Pointer events: where, and which pointer: 0 is the mouse, touches count from 1.
    Vector2 position;
    int pointerId = 0;
    // Wheel: steps, positive up and right.
    Vector2 wheel;
    // TextInput and TextEditing: the text; TextEditing also the cursor and selection.
    std::string text;
    int editStart = 0;
    int editLength = 0;
    Key key = Key::None;
    // Resized: the new size of the drawing area.
    int width = 0;
    int height = 0;
};
