/*
 * Works out a rectangle's size, position and mapping to the screen from its anchors, pivot and
 * offsets, asking its parents on demand. Size, LocalMatrix and LocalToScreen keep their results
 * together with the shared generation number, and a setter that changes a value raises that
 * number, which outdates the kept results of all rectangles at once. SetSize and SetLocalPosition
 * solve the same formulas backwards for the stored fields.
 */
#include "platform/scene/RectTransform.h"

#include "platform/scene/GameObject.h"

RectTransform* RectTransform::ParentRect() const
{
    auto* owner = GameObject();
    return owner && owner->Parent() ? owner->Parent()->Transform() : nullptr;
}

Vector2 RectTransform::ParentSize() const
{
    auto* parent = ParentRect();
    // Without a parent the anchors span nothing, so the size is the size delta alone.
    return parent ? parent->Size() : Vector2{0, 0};
}

Vector2 RectTransform::Size() const
{
    if (_sizeGeneration != s_generation) {
        const Vector2 p = ParentSize();
        // The delta is added to the span between the anchors: a parent 800 wide, anchors at 0.25
        // and 0.75 and a delta of -20 give 400 - 20 = 380.
        _size = {
            p.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x, p.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
        _sizeGeneration = s_generation;
    }
    return _size;
}

void RectTransform::SetSize(Vector2 size)
{
    const Vector2 p = ParentSize();
    // The inverse of Size: for a width of 300 over an anchor span of 400 the delta becomes -100.
    SetSizeDelta({size.x - p.x * (_anchorMax.x - _anchorMin.x), size.y - p.y * (_anchorMax.y - _anchorMin.y)});
}

Vector2 RectTransform::RectMin() const
{
    const Vector2 s = Size();
    return {-_pivot.x * s.x, -_pivot.y * s.y};
}

Vector2 RectTransform::AnchorReference() const
{
    auto* parent = ParentRect();
    if (!parent) {
        return {0, 0};
    }
    const Vector2 ps = parent->Size();
    const Vector2 pmin = parent->RectMin();
    // The point between the anchors at the pivot's fraction, measured from the parent's pivot.
    // With a parent 800 wide, all pivots at 0.5 and anchors 0.25 and 0.75, x is -400 + 800 * 0.5 =
    // 0.
    return {pmin.x + ps.x * (_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x),
        pmin.y + ps.y * (_anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y)};
}

Vector3 RectTransform::LocalPosition() const
{
    const Vector2 ref = AnchorReference();
    return {ref.x + _anchoredPosition.x, ref.y + _anchoredPosition.y, 0};
}

void RectTransform::SetLocalPosition(Vector3 position)
{
    const Vector2 ref = AnchorReference();
    // The z value is dropped; LocalPosition reports 0 for it.
    SetAnchoredPosition({position.x - ref.x, position.y - ref.y});
}

Affine2 RectTransform::LocalMatrix() const
{
    if (_localGeneration != s_generation) {
        const Vector3 p = LocalPosition();
        // Scale acts first, then rotation, then translation, so the object turns and grows about
        // its own pivot.
        _local = Affine2::Translation({p.x, p.y}) * Affine2::Rotation(_localRotation) *
            Affine2::Scale(_localScale.x, _localScale.y);
        _localGeneration = s_generation;
    }
    return _local;
}

Affine2 RectTransform::LocalToScreen() const
{
    if (_screenGeneration == s_generation) {
        return _screen;
    }
    // Multiplied from this object up, as always: the parent's own product is grouped
    // the other way and could differ in the last bit, and with it a drawn pixel.
    Affine2 m;
    for (const RectTransform* t = this;; t = t->ParentRect()) {
        // The walk ends at the nearest screen root, whose own local matrix is left out because its
        // mapping already places its space on the window.
        if (t->_screenRoot) {
            m = t->_rootToScreen * m;
            break;
        }
        m = t->LocalMatrix() * m;
        if (!t->ParentRect()) {
            m = t->_rootToScreen * m;
            break;
        }
    }
    _screen = m;
    _screenGeneration = s_generation;
    return m;
}

std::array<Vector2, 4> RectTransform::ScreenCorners() const
{
    const Affine2 m = LocalToScreen();
    const Vector2 lo = RectMin();
    const Vector2 s = Size();
    return {m.Apply(lo), m.Apply({lo.x, lo.y + s.y}), m.Apply({lo.x + s.x, lo.y + s.y}), m.Apply({lo.x + s.x, lo.y})};
}

Vector2 RectTransform::ScreenCenter() const
{
    const Vector2 lo = RectMin();
    const Vector2 s = Size();
    return LocalToScreen().Apply({lo.x + s.x / 2, lo.y + s.y / 2});
}

Vector2 RectTransform::ScreenToLocalPoint(Vector2 point) const { return LocalToScreen().Inverse().Apply(point); }

bool RectTransform::ContainsScreenPoint(Vector2 point) const
{
    // A rectangle collapsed to a line or a point covers nothing; its inverse would send
    // every point of the screen to its pivot, inside it.
    const Affine2 m = LocalToScreen();
    if (m.a * m.d - m.b * m.c == 0) {
        return false;
    }
    // Testing in local space lets one upright comparison serve rotated and scaled rectangles.
    const Vector2 local = m.Inverse().Apply(point);
    const Vector2 lo = RectMin();
    const Vector2 s = Size();
    // The left and lower edges belong to the rectangle, the right and upper ones do not, so
    // neighbours sharing an edge do not both claim a point on it.
    return local.x >= lo.x && local.y >= lo.y && local.x < lo.x + s.x && local.y < lo.y + s.y;
}
