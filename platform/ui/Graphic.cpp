/*
 * Works out a graphic's final colour and its place in window pixels from its transform.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/GameObject.h"

Color Graphic::DrawColor(float groupAlpha) const
{
    Color c = _color * _tint;
    c.a *= groupAlpha;
    return c;
}

ScreenPlacement Graphic::Placement() const
{
    const RectTransform* t = Transform();
    const Affine2 m = t->LocalToScreen();
    const Vector2 size = t->Size();
    const Vector2 lo = t->RectMin();
    // The centre is mapped because turning about it leaves it in place, so the upright rectangle
    // can be rebuilt around it and the rotation returned separately.
    const Vector2 centre = m.Apply({lo.x + size.x / 2, lo.y + size.y / 2});
    const float w = size.x * m.ScaleX();
    const float h = size.y * m.ScaleY();
    return {{centre.x - w / 2, centre.y - h / 2, w, h}, m.RotationDegrees()};
}

bool Graphic::Raycast(Vector2 screenPoint) const { return Transform()->ContainsScreenPoint(screenPoint); }
