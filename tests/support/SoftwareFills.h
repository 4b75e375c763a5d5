#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Color32.h"
#include "platform/core/RectF.h"
#include "platform/render/Pixels.h"

// What SDL's own software renderer makes of a clear and plain rectangles blended over it
// in order: the pictures the device's hand-made fills must match.
class SoftwareFills {
public:
    struct Fill {
        RectF rect;
        Color32 colour;
    };

    // `format` is the SDL pixel format of the target (a window's may have no alpha).
    static Pixels Draw(int width, int height, std::uint32_t format, Color32 clear, const std::vector<Fill>& fills);
};
