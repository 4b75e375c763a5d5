#pragma once

enum class InputEventType {
    PointerDown,
    PointerUp,
    PointerMove,
    Wheel,
    // Committed text, UTF-8 (typed, or chosen in an input method).
    TextInput,
    // Text still being composed in an input method.
    TextEditing,
    KeyDown,
    Resized,
    Quit,
};
