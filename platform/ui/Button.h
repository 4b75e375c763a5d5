#pragma once

#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

// A pressable control: a click is a release over the button that took the press.
// While it is not interactable it raises nothing; other handlers on its object still
// hear the pointer.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<>& OnClick() { return _onClick; }
    UiEvent<>& OnPointerDownEvent() { return _onDown; }
    UiEvent<>& OnPointerUpEvent() { return _onUp; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

private:
    UiEvent<> _onClick;
    UiEvent<> _onDown;
    UiEvent<> _onUp;
};
