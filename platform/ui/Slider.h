#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/UiEvent.h"

class RectTransform;

// A horizontal value bar: a tap on the track moves the value there, dragging the handle
// follows the pointer. The value always lies within the limits, and on whole numbers
// when asked; listeners hear of every change of it.
class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    // Covers the part of its parent from the left to the value.
    Handle<RectTransform> fillRect;
    // Placed at the value along its parent, the track that pointer positions map onto.
    Handle<RectTransform> handleRect;
    UiEvent<float> onValueChanged;
    bool interactable = true;

    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    bool WholeNumbers() const { return _wholeNumbers; }
    // Changing a limit or the rounding keeps the value valid, and tells when that moves it.
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool value);

    float Value() const { return _value; }
    // Notifies only when the kept value differs from the one before.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at the minimum, 1 at the maximum.
    float NormalizedValue() const;
    void SetNormalizedValue(float value);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    void UpdateVisuals();
    RectTransform* Track() const;
    void UpdateDrag(const PointerEventData& eventData);

    float _minValue = 0;
    float _maxValue = 1;
    bool _wholeNumbers = false;
    float _value = 0;
    // Where on the handle the press landed, so grabbing it does not make it jump.
    float _grabOffset = 0;
};
