#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Color32.h"
#include "platform/core/RectF.h"
#include "platform/render/Pixels.h"

struct SDL_Renderer;
struct SDL_Surface;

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

    // The renderer drawing on a picture of its own; throws std::runtime_error when it cannot.
    struct Target {
        SDL_Surface* surface = nullptr;
        SDL_Renderer* renderer = nullptr;
    };
    static Target Open(int width, int height, std::uint32_t format);
    // What the renderer drew; frees it and its picture.
    static Pixels Close(Target target);
};
