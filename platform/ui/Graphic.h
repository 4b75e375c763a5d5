#pragma once

#include "platform/core/Color.h"
#include "platform/core/RectF.h"
#include "platform/core/Vector2.h"
#include "platform/scene/Component.h"

class RenderDevice;

// Where a graphic lands on the window: an upright rectangle in pixels and the
// clockwise turn about its centre.
struct ScreenPlacement {
    RectF rect;
    float rotation = 0;
};

// Everything the renderer needs to draw one graphic.
struct GraphicDrawContext {
    RenderDevice& device;
    // The product of the canvas groups above.
    float alpha = 1;
    // Window pixels per reference unit.
    float scale = 1;
};

// A drawn part of the interface: a colour, whether it catches the pointer, and a
// way to draw itself. Subclasses draw pictures, text or their own geometry.
class Graphic : public Component {
public:
    using KindRoot = Graphic;
    Graphic() { AddKind(KindOf<Graphic>()); }

    const ::Color& GetColor() const { return _color; }
    void SetColor(const ::Color& color) { _color = color; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    // A selectable's state tint, multiplied into the colour when drawn.
    const ::Color& TransitionTint() const { return _tint; }
    void SetTransitionTint(const ::Color& tint) { _tint = tint; }
    // Colour times tint times the groups' alpha.
    ::Color DrawColor(float groupAlpha) const;

    ScreenPlacement Placement() const;
    // Whether the window point falls on this graphic; the default is its rectangle.
    virtual bool Raycast(Vector2 screenPoint) const;
    virtual void Draw(GraphicDrawContext& context) = 0;

private:
    ::Color _color = ::Color::White();
    ::Color _tint = ::Color::White();
    bool _raycastTarget = true;
};
