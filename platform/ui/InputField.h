#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/ITextInputHandler.h"
#include "platform/ui/UiEvent.h"

class Graphic;
class Text;

// A single-line text entry. A tap gives it the focus, and then the window's text input
// (typed keys, or text chosen in an input method for Japanese and Chinese) goes into it.
// The limit counts characters, so a kana or a hanzi counts as one, like a letter. It
// takes one line of plain characters (Utf8::PlainLine); anything else is refused.
class InputField : public Component, public ITextInputHandler {
public:
    // Shows the text, and while composing the input method's text after it.
    Handle<Text> textComponent;
    // Shown while there is no text.
    Handle<Graphic> placeholder;
    // 0 is no limit.
    int characterLimit = 0;
    bool interactable = true;

    UiEvent<const std::string&> onValueChanged;
    // Raised when the focus leaves the field or Enter is pressed, with the text.
    UiEvent<const std::string&> onEndEdit;

    const std::string& GetText() const { return _text; }
    // Cut to the limit; notifies when the text changes.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);

    bool IsFocused() const;
    void DeactivateInputField();

    void OnTextInput(const std::string& text) override;
    void OnTextEditing(const std::string& text, int start, int length) override;
    void OnKey(Key key) override;
    void OnDeselect() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string Limited(const std::string& text) const;
    void Assign(const std::string& text, bool notify);
    void Refresh();

    std::string _text;
    std::string _composition;
};
