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
    // The window went out of sight (minimised or hidden) or came back, as a phone
    // app goes to the background and returns.
    Paused,
    Resumed,
    Quit,
};
