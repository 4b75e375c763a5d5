/*
 * Draws with SDL's software renderer on a surface in memory and hands the result back as RGBA
 * pixels. Open and Close form a pair around the drawing; other code may put its own draw calls
 * between them.
 */
#include "tests/support/SoftwareFills.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

SoftwareFills::Target SoftwareFills::Open(int width, int height, std::uint32_t format)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    // A failed surface skips the renderer, so both failures end in the one check below.
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        SDL_FreeSurface(surface);
        throw std::runtime_error(std::string("no software renderer: ") + SDL_GetError());
    }
    return {surface, renderer};
}

Pixels SoftwareFills::Close(Target target)
{
    SDL_RenderSetClipRect(target.renderer, nullptr);
    Pixels pixels(target.surface->w, target.surface->h);
    const int read =
        SDL_RenderReadPixels(target.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.Data(), target.surface->w * 4);
    // The renderer draws on the surface and so goes first. Both are freed before the read result
    // is checked, so the throw leaks neither.
    SDL_DestroyRenderer(target.renderer);
    SDL_FreeSurface(target.surface);
    if (read != 0) {
        throw std::runtime_error(std::string("cannot read the software renderer's pixels: ") + SDL_GetError());
    }
    return pixels;
}

Pixels SoftwareFills::Draw(int width, int height, std::uint32_t format, Color32 clear, const std::vector<Fill>& fills)
{
    const Target target = Open(width, height, format);
    SDL_Renderer* renderer = target.renderer;
    // The clear is opaque whatever alpha `clear` carries; only the fills use theirs.
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (const Fill& f : fills) {
        SDL_SetRenderDrawColor(renderer, f.colour.r, f.colour.g, f.colour.b, f.colour.a);
        const SDL_FRect r{f.rect.x, f.rect.y, f.rect.width, f.rect.height};
        SDL_RenderFillRectF(renderer, &r);
    }
    return Close(target);
}
