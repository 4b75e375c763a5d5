/*
 * Raises the button's own events around Selectable's pointer handling, with presses and clicks
 * held back while the button is not interactable.
 */
#include "platform/ui/Button.h"

void Button::OnPointerDown(PointerEventData& eventData)
{
    Selectable::OnPointerDown(eventData);
    if (IsInteractable()) {
        _onDown.Invoke();
    }
}

void Button::OnPointerUp(PointerEventData& eventData)
{
    // Read before the base call, which may clear the pressed state that decides whether the
    // release is announced.
    const bool wasPressed = IsPressed();
    Selectable::OnPointerUp(eventData);
    if (wasPressed) {
        _onUp.Invoke();
    }
}

void Button::OnPointerClick(PointerEventData&)
{
    if (IsInteractable()) {
        _onClick.Invoke();
    }
}
