#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/RenderDevice.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

// What a device draws with: an SDL renderer, on a window or on an off-screen surface.
struct RenderDevice::Impl {
    SDL_Renderer* renderer = nullptr;
    // Set for an off-screen device, which owns its target.
    SDL_Surface* surface = nullptr;
    std::uint64_t serial = 0;
    std::vector<RectF> clips;
    bool keepFrames = false;
    bool shown = false;
    int drawnFrames = 0;
    Pixels kept;

    // Takes the renderer (and the surface, when given).
    Impl(SDL_Renderer* renderer, SDL_Surface* surface);
    ~Impl();

    SDL_Texture* Prepare(const Texture& texture, const Color& tint);
    bool ClippedAway() const;
    // The innermost clip in whole pixels, as the renderer applies it; needs a clip.
    SDL_Rect ClipPixels() const;
    // Whether the current clip leaves part of the rectangle outside.
    bool ClipCuts(float x, float y, float width, float height) const;
    // An off-screen device draws triangles itself; see SoftwareRaster.
    bool RastersTextures() const;
    // Without a texture the vertex colours alone.
    void Raster(const Pixels* texture, std::span<const Vertex> vertices, std::span<const int> indices);
    void ApplyClip();
    Pixels ReadTarget();
};
