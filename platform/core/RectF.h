#pragma once

#include <algorithm>

#include "platform/core/Vector2.h"

// An axis-aligned rectangle in pixels: (x, y) is its top-left corner, y grows downward.
struct RectF {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr float Right() const { return x + width; }
    constexpr float Bottom() const { return y + height; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < Right() && p.y < Bottom(); }

    // The overlap of two rectangles; empty (zero size) when they do not meet.
    constexpr RectF Intersect(const RectF& o) const
    {
        float left = std::max(x, o.x);
        float top = std::max(y, o.y);
        float right = std::min(Right(), o.Right());
        float bottom = std::min(Bottom(), o.Bottom());
        if (right <= left || bottom <= top)
            return {left, top, 0, 0};
        return {left, top, right - left, bottom - top};
    }

    constexpr bool operator==(const RectF&) const = default;
};
