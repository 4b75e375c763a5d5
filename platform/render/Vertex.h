#pragma once

#include "platform/core/Color32.h"
#include "platform/core/Vector2.h"

// One vertex of drawn geometry: position in device pixels (y down), colour, and texture
// coordinate with (0, 0) at the texture's top-left corner.
struct Vertex {
    Vector2 position;
    Color32 color;
    Vector2 uv;

    constexpr bool operator==(const Vertex&) const = default;
};
