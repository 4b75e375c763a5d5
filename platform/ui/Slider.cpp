/*
 * Keeps a value between two limits and shows it through the anchors of a fill and a handle.
 * Pointer positions are mapped onto the track as a fraction from 0 to 1, which ends up in Set like
 * every other change. Set limits the value, moves the visuals and notifies last, so listeners find
 * both up to date. OnPointerDown sets the grab offset that later drags subtract.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"

void Slider::SetMinValue(float value)
{
    _minValue = value;
    Set(_value, true);
}

void Slider::SetMaxValue(float value)
{
    _maxValue = value;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool value)
{
    _wholeNumbers = value;
    Set(_value, true);
}

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::ClampValue(float value) const
{
    // NaN fails every comparison, so std::clamp would let it through, and as it never equals
    // itself each later Set would look like a change.
    if (std::isnan(value)) {
        value = _minValue;
    }
    // The limits may be given in either order, but std::clamp needs the lower one first.
    const float lo = std::min(_minValue, _maxValue);
    const float hi = std::max(_minValue, _maxValue);
    value = std::clamp(value, lo, hi);
    if (_wholeNumbers) {
        value = std::round(value);
    }
    return value;
}

void Slider::Set(float value, bool notify)
{
    const float kept = ClampValue(value);
    const bool changed = kept != _value;
    _value = kept;
    // Runs even for an unchanged value, because a new limit moves its place: 5 is halfway in 0 to
    // 10 but a quarter along 0 to 20.
    UpdateVisuals();
    if (changed && notify) {
        onValueChanged.Invoke(_value);
    }
}

float Slider::NormalizedValue() const
{
    if (_maxValue == _minValue) {
        return 0;
    }
    // Reversed limits work too: from 10 to 0, the value 7 gives -3 / -10 = 0.3.
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value)
{
    SetValue(_minValue + (_maxValue - _minValue) * std::clamp(value, 0.0f, 1.0f));
}

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::UpdateVisuals()
{
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->SetAnchorMin({0, fill->AnchorMin().y});
        fill->SetAnchorMax({t, fill->AnchorMax().y});
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->SetAnchorMin({t, handle->AnchorMin().y});
        handle->SetAnchorMax({t, handle->AnchorMax().y});
    }
}

RectTransform* Slider::Track() const
{
    // The handle's parent is preferred because the handle's anchors are fractions of it, so
    // pointer and handle agree on the scale.
    if (RectTransform* handle = handleRect.Get(); handle && handle->ParentRect()) {
        return handle->ParentRect();
    }
    if (RectTransform* fill = fillRect.Get(); fill && fill->ParentRect()) {
        return fill->ParentRect();
    }
    return Transform();
}

void Slider::OnPointerDown(PointerEventData& eventData)
{
    if (!interactable || !IsActiveAndEnabled()) {
        return;
    }
    // A tap beside the handle must not reuse the offset of an earlier grab.
    _grabOffset = 0;
    RectTransform* handle = handleRect.Get();
    if (handle && handle->ContainsScreenPoint(eventData.position)) {
        // Measured in the track's units, so the drag keeps the same point under the finger.
        const Affine2 toTrack = Track()->LocalToScreen().Inverse();
        const float pointer = toTrack.Apply(eventData.position).x;
        const Affine2 handleToTrack = toTrack * handle->LocalToScreen();
        const Vector2 lo = handle->RectMin();
        const Vector2 size = handle->Size();
        const float centre = handleToTrack.Apply({lo.x + size.x / 2, lo.y + size.y / 2}).x;
        // Pressing at 53 on a handle centred at 50 stores 3; dragging to 63 then puts the centre
        // at 60.
        _grabOffset = pointer - centre;
        eventData.used = true;
        return;
    }
    UpdateDrag(eventData);
    eventData.used = true;
}

void Slider::OnDrag(PointerEventData& eventData)
{
    if (!interactable || !IsActiveAndEnabled()) {
        return;
    }
    UpdateDrag(eventData);
    eventData.used = true;
}

void Slider::UpdateDrag(const PointerEventData& eventData)
{
    RectTransform* track = Track();
    const Vector2 size = track->Size();
    if (size.x <= 0) {
        return;
    }
    const float x = track->LocalToScreen().Inverse().Apply(eventData.position).x - _grabOffset;
    // On a track that starts at -100 and is 200 wide, x = 50 gives 0.75.
    SetNormalizedValue((x - track->RectMin().x) / size.x);
}
