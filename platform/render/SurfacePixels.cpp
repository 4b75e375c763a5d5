#include "platform/render/SurfacePixels.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/render/SdlRuntime.h"

namespace {

// A surface of plain pixels converted straight into the bytes that the pixels keep, where
// a converted surface first took a picture of its own and a copy of it.
bool ConvertDirectly(SDL_Surface* surface, Pixels& out)
{
    // The format record read here may have been made on another thread.
    SdlRuntime::HoldPixelFormats();
    if (SDL_ISPIXELFORMAT_INDEXED(surface->format->format) || SDL_HasColorKey(surface) || SDL_MUSTLOCK(surface)) {
        return false;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(surface->w) * surface->h * 4);
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        // A rendered run's format, whose channels only move places: SDL's general
        // conversion takes several times as long over it.
        std::uint8_t* to = bytes.data();
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x, to += 4) {
                const std::uint32_t p = row[x];
                to[0] = static_cast<std::uint8_t>(p >> 16);
                to[1] = static_cast<std::uint8_t>(p >> 8);
                to[2] = static_cast<std::uint8_t>(p);
                to[3] = static_cast<std::uint8_t>(p >> 24);
            }
        }
    } else if (SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                   SDL_PIXELFORMAT_RGBA32, bytes.data(), surface->w * 4) != 0) {
        return false;
    }
    out = Pixels(surface->w, surface->h, std::move(bytes));
    return true;
}

} // namespace

bool SurfacePixels::Take(SDL_Surface* surface, Pixels& out)
{
    if (!surface) {
        return false;
    }
    if (ConvertDirectly(surface, out)) {
        SDL_FreeSurface(surface);
        return true;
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
