#pragma once

#include "platform/render/Pixels.h"

struct SDL_Surface;

// Copies any SDL surface into RGBA pixels and frees it; false when the copy fails.
class SurfacePixels {
public:
    static bool Take(SDL_Surface* surface, Pixels& out);
};
