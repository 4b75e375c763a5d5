#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Vector2.h"
#include "platform/scene/Affine2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Vector3.h"

// The placement of an object inside its parent's rectangle. Layout space is y-up in
// reference units: anchors 0 are the parent's lower-left corner, 1 its upper-right.
// The rectangle's own origin is its pivot. Every object has one.
class RectTransform : public Component {
public:
    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    Vector3 LocalScale() const { return _localScale; }
    // Degrees about the view axis, counter-clockwise.
    float LocalRotation() const { return _localRotation; }

    void SetAnchorMin(Vector2 v) { Assign(_anchorMin, v); }
    void SetAnchorMax(Vector2 v) { Assign(_anchorMax, v); }
    void SetPivot(Vector2 v) { Assign(_pivot, v); }
    void SetAnchoredPosition(Vector2 v) { Assign(_anchoredPosition, v); }
    void SetSizeDelta(Vector2 v) { Assign(_sizeDelta, v); }
    void SetLocalScale(Vector3 v) { Assign(_localScale, v); }
    void SetLocalRotation(float degrees) { Assign(_localRotation, degrees); }

    // The pivot's position in the parent's space, whose origin is the parent's pivot.
    Vector3 LocalPosition() const;
    void SetLocalPosition(Vector3 position);

    // Width and height of the rectangle.
    Vector2 Size() const;
    // The rectangle's lower-left corner relative to the pivot.
    Vector2 RectMin() const;
    // Sets the size along the anchors' spread, as an editor would for stretched anchors.
    void SetSize(Vector2 size);

    // This object's space to its parent's space.
    Affine2 LocalMatrix() const;
    // This object's space to window pixels (y down), through the root's mapping.
    Affine2 LocalToScreen() const;
    // Corners in window pixels: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector2, 4> ScreenCorners() const;
    Vector2 ScreenCenter() const;
    bool ContainsScreenPoint(Vector2 point) const;
    // A window point in this object's space (reference units, y up, from the pivot).
    Vector2 ScreenToLocalPoint(Vector2 point) const;

    // Set by a top-level canvas: how its own space lands on the window. The objects
    // below it are placed from there, whatever lies above it.
    void SetRootToScreen(const Affine2& m)
    {
        Assign(_rootToScreen, m);
        Assign(_screenRoot, true);
    }
    void ClearRootToScreen()
    {
        Assign(_rootToScreen, Affine2());
        Assign(_screenRoot, false);
    }

    RectTransform* ParentRect() const;

    // Sizes and matrices are kept until any rectangle or parent link anywhere changes:
    // the interface is read many times a frame and changed a few times.
    static void LayoutChanged() { ++s_generation; }

private:
    template <typename T>
    void Assign(T& field, const T& value)
    {
        if (!(field == value)) {
            field = value;
            LayoutChanged();
        }
    }
    Vector2 ParentSize() const;
    Vector2 AnchorReference() const;

    static inline std::uint64_t s_generation = 1;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{0, 0};
    Vector2 _sizeDelta{100, 100};
    Vector3 _localScale{1, 1, 1};
    float _localRotation = 0;
    Affine2 _rootToScreen;
    bool _screenRoot = false;

    // Each read is valid while its generation is the current one.
    mutable std::uint64_t _sizeGeneration = 0;
    mutable std::uint64_t _localGeneration = 0;
    mutable std::uint64_t _screenGeneration = 0;
    mutable Vector2 _size;
    mutable Affine2 _local;
    mutable Affine2 _screen;
};
