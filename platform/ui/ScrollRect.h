#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IScrollHandler.h"
#include "platform/ui/ScrollPhysics.h"
#include "platform/ui/UiEvent.h"

class RectTransform;

// A vertical scroll view. The content hangs from the top of the viewport: its anchored
// y is how far it has been scrolled. Drags and the mouse wheel move it; once let go it
// coasts, slows down, and springs back when pulled past an end, on the engine clock.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Handle<RectTransform> content;
    // The visible window; when not set, the scroll view's own rectangle.
    Handle<RectTransform> viewport;
    // Raised with the normalised vertical position whenever the content moves.
    UiEvent<float> onValueChanged;

    ScrollPhysics& Physics() { return _physics; }

    // 1 at the top, 0 at the bottom.
    float VerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);
    // How far the content is scrolled from its top.
    float ScrollPosition() const { return _physics.Position(); }
    void SetScrollPosition(float position);
    float Velocity() const { return _physics.Velocity(); }
    void StopMovement() { _physics.StopMovement(); }
    float ViewLength() const;

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData, Vector2 wheel) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    RectTransform* View() const;
    // Reads the lengths from the rectangles; they change as lists fill.
    void SyncLengths();
    float PointerY(const PointerEventData& eventData) const;
    void Apply();

    ScrollPhysics _physics;
    float _applied = 0;
    bool _hasApplied = false;
};
