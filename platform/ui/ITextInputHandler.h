#pragma once

#include <string>

#include "platform/core/Key.h"

// The focused input field: committed text, text still being composed in an input
// method, and the editing keys. Focus comes with EventSystem::SetSelected.
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(const std::string& text) = 0;
    virtual void OnTextEditing(const std::string& text, int start, int length)
    {
        (void)text;
        (void)start;
        (void)length;
    }
    virtual void OnKey(Key key) { (void)key; }
    // Focus moved elsewhere (a tap outside, or another field).
    virtual void OnDeselect() {}
};
