#include "platform/render/SurfacePixels.h"

#include <SDL.h>

#include <cstring>

bool SurfacePixels::Take(SDL_Surface* surface, Pixels& out)
{
    if (!surface) {
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        return false;
    }
    Pixels pixels(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(pixels.Data() + static_cast<std::size_t>(y) * rgba->w * 4,
            static_cast<std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
            static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    out = std::move(pixels);
    return true;
}
