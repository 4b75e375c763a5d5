#pragma once

#include <optional>

#include "platform/core/RectF.h"

class Canvas;
class GameObject;
class Graphic;

// Walks the interface in drawing order: root canvases by sorting order, then each
// tree depth-first in sibling order, skipping inactive objects and subtrees that
// their canvas groups make fully transparent.
class UiTree {
public:
    struct Visitor {
        virtual ~Visitor() = default;
        // Raycasts also skip the subtrees whose groups do not block them.
        virtual bool ForRaycasts() const { return false; }
        virtual void BeginCanvas(Canvas& canvas) { (void)canvas; }
        virtual void PushClip(const RectF& rect) { (void)rect; }
        virtual void PopClip() {}
        // `clip` is the intersection of the masks above, if any.
        virtual void Visit(Graphic& graphic, float alpha, const std::optional<RectF>& clip) = 0;
    };

    static void Walk(Visitor& visitor);
    // The window-pixel bounds of an object's rectangle.
    static RectF ScreenBounds(const GameObject& object);
};
