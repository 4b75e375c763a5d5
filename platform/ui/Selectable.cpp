/*
 * Tracks whether a control is held down and may take input, and shows the result as one of three
 * tints. Events refresh the tint at once, and LateUpdate does so again each frame.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"

void Selectable::SetInteractable(bool value)
{
    _interactable = value;
    if (!value) {
        // Otherwise the old press would show again once the control is interactable.
        _pressed = false;
    }
    RefreshTint();
}

bool Selectable::IsInteractable() const
{
    return _interactable && IsActiveAndEnabled() && CanvasGroup::IsInteractable(GameObject());
}

void Selectable::Awake()
{
    if (!_targetGraphic) {
        _targetGraphic = GetComponent<Graphic>();
    }
}

void Selectable::OnEnable() { RefreshTint(); }

void Selectable::OnDisable()
{
    _pressed = false;
    if (auto* g = _targetGraphic.Get()) {
        g->SetTransitionTint(normalColor);
    }
}

void Selectable::LateUpdate() { RefreshTint(); }

void Selectable::RefreshTint()
{
    if (auto* g = _targetGraphic.Get()) {
        // Disabled wins over pressed.
        g->SetTransitionTint(!IsInteractable() ? disabledColor : (_pressed ? pressedColor : normalColor));
    }
}

void Selectable::OnPointerDown(PointerEventData&)
{
    if (IsInteractable()) {
        _pressed = true;
        RefreshTint();
    }
}

void Selectable::OnPointerUp(PointerEventData&)
{
    // Not conditional on IsInteractable, so a control disabled mid-press still lets go.
    _pressed = false;
    RefreshTint();
}
