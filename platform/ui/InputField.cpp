#include "platform/ui/InputField.h"

#include "platform/core/Utf8.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

std::string InputField::Limited(const std::string& text) const
{
    // One line of plain characters only: line breaks, control characters, broken bytes
    // and direction overrides from a paste or an input method are refused.
    const std::string line = Utf8::PlainLine(text);
    if (characterLimit > 0) {
        return std::string(Utf8::FirstChars(line, static_cast<std::size_t>(characterLimit)));
    }
    return line;
}

void InputField::Assign(const std::string& text, bool notify)
{
    std::string kept = Limited(text);
    const bool changed = kept != _text;
    _text = std::move(kept);
    Refresh();
    if (changed && notify) {
        onValueChanged.Invoke(_text);
    }
}

void InputField::SetText(const std::string& text) { Assign(text, true); }

void InputField::SetTextWithoutNotify(const std::string& text) { Assign(text, false); }

bool InputField::IsFocused() const { return EventSystem::Selected() == GameObject(); }

void InputField::DeactivateInputField()
{
    // Deselecting calls OnDeselect, which ends the edit.
    if (IsFocused()) {
        EventSystem::SetSelected(nullptr);
    }
}

void InputField::OnTextInput(const std::string& text)
{
    if (!interactable) {
        return;
    }
    _composition.clear();
    Assign(_text + text, true);
}

void InputField::OnTextEditing(const std::string& text, int start, int length)
{
    (void)start;
    (void)length;
    if (!interactable) {
        return;
    }
    _composition = text;
    Refresh();
}

void InputField::OnKey(Key key)
{
    if (!interactable) {
        return;
    }
    switch (key) {
    case Key::Backspace: {
        // While the input method composes, Backspace belongs to it.
        if (!_composition.empty()) {
            return;
        }
        std::string shorter = _text;
        Utf8::DropLast(shorter);
        Assign(shorter, true);
        break;
    }
    case Key::Enter: DeactivateInputField(); break;
    default: break;
    }
}

void InputField::OnDeselect()
{
    _composition.clear();
    Refresh();
    onEndEdit.Invoke(_text);
}

void InputField::OnEnable() { Refresh(); }

void InputField::OnDisable()
{
    DeactivateInputField();
    _composition.clear();
}

void InputField::Refresh()
{
    if (Text* label = textComponent.Get()) {
        // What a player types is shown as typed, never read as markup.
        label->SetRichText(false);
        label->SetText(_text + _composition);
    }
    if (Graphic* hint = placeholder.Get()) {
        hint->GameObject()->SetActive(_text.empty() && _composition.empty());
    }
}
