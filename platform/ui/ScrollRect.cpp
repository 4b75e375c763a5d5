/*
 * Passes drags, wheel steps and frame time to a ScrollPhysics and puts the resulting position on
 * the content's anchored y. The lengths are read from the rectangles before the physics relies on
 * them, and Apply then writes the position and raises onValueChanged. LateUpdate repeats this each
 * frame, which keeps the content moving after release.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/EngineTime.h"
#include "platform/scene/GameObject.h"

RectTransform* ScrollRect::View() const
{
    RectTransform* v = viewport.Get();
    return v ? v : Transform();
}

float ScrollRect::ViewLength() const { return View()->Size().y; }

void ScrollRect::SyncLengths()
{
    RectTransform* c = content.Get();
    // Without content the length is 0, so the range shrinks to nothing.
    _physics.SetLengths(c ? c->Size().y : 0, ViewLength());
}

float ScrollRect::VerticalNormalizedPosition()
{
    SyncLengths();
    return _physics.NormalizedPosition();
}

void ScrollRect::SetVerticalNormalizedPosition(float value)
{
    SyncLengths();
    _physics.SetNormalizedPosition(value);
    Apply();
}

void ScrollRect::SetScrollPosition(float position)
{
    SyncLengths();
    _physics.SetPosition(position);
    Apply();
}

// Going through the inverse transform gives the pointer in the view's units, so the content keeps
// pace with it on a scaled canvas.
float ScrollRect::PointerY(const PointerEventData& eventData) const
{
    // In the view's own space y grows upward, which is the way that scrolls forward.
    return View()->LocalToScreen().Inverse().Apply(eventData.position).y;
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData)
{
    if (!IsActiveAndEnabled()) {
        return;
    }
    SyncLengths();
    _physics.BeginDrag(PointerY(eventData));
}

void ScrollRect::OnDrag(PointerEventData& eventData)
{
    // A drag whose start was refused, or that OnDisable ended, stays ignored until the next
    // OnBeginDrag.
    if (!IsActiveAndEnabled() || !_physics.IsDragging()) {
        return;
    }
    _physics.Drag(PointerY(eventData));
    Apply();
}

void ScrollRect::OnEndDrag(PointerEventData& eventData)
{
    (void)eventData;
    _physics.EndDrag();
}

void ScrollRect::OnScroll(PointerEventData& eventData, Vector2 wheel)
{
    (void)eventData;
    if (!IsActiveAndEnabled()) {
        return;
    }
    SyncLengths();
    _physics.Scroll(wheel.y);
    Apply();
}

void ScrollRect::OnEnable()
{
    SyncLengths();
    if (RectTransform* c = content.Get()) {
        // Adopts the content's present place, so enabling does not throw it back to an older
        // position.
        _physics.SetPosition(c->AnchoredPosition().y);
    }
    Apply();
}

void ScrollRect::OnDisable()
{
    _physics.EndDrag();
    _physics.StopMovement();
}

void ScrollRect::LateUpdate()
{
    SyncLengths();
    _physics.Step(static_cast<float>(EngineTime::DeltaTime()));
    Apply();
}

void ScrollRect::Apply()
{
    RectTransform* c = content.Get();
    if (!c) {
        return;
    }
    const float y = _physics.Position();
    c->SetAnchoredPosition({c->AnchoredPosition().x, y});
    // The flag lets the first call notify even when y equals the initial 0.
    if (!_hasApplied || y != _applied) {
        _applied = y;
        _hasApplied = true;
        onValueChanged.Invoke(_physics.NormalizedPosition());
    }
}
