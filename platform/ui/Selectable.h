#pragma once

#include "platform/core/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"

// The base of the controls a player presses: whether it takes input, and the tint
// of its target graphic for the normal, pressed and disabled states.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value);
    // Its own flag, the groups above it, and being active and enabled.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    void SetTargetGraphic(Graphic* graphic) { _targetGraphic = graphic; }
    Handle<Graphic>& TargetGraphicField() { return _targetGraphic; }

    ::Color normalColor = ::Color::White();
    ::Color pressedColor = ::Color::FromBytes(200, 200, 200);
    ::Color disabledColor = ::Color::FromBytes(200, 200, 200, 128);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // A group's flag can change without telling anyone, so the tint follows each frame.
    void LateUpdate() override;
    void RefreshTint();

private:
    bool _interactable = true;
    bool _pressed = false;
    Handle<Graphic> _targetGraphic;
};
