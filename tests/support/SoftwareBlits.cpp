/*
 * Builds one scene of tinted, partly transparent copies and draws it in two ways, so that a test
 * can compare the pixels. The scene is plain data, made by the generator or by the test itself.
 * One drawing goes through the render device's frame calls, the other through an SDL software
 * renderer that SoftwareFills opens, reads back and frees. Both keep the same order: clear, the
 * picture underneath, then the copies in list order, which matters because each copy blends with
 * what is already there.
 */
#include "tests/support/SoftwareBlits.h"

#include <SDL.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/Color.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"
#include "tests/support/SoftwareFills.h"

namespace {

Color ToColor(Color32 c) { return Color::FromBytes(c.r, c.g, c.b, c.a); }

// Makes a texture from the pixels by way of a surface that only borrows their memory. SDL copies
// the content into the texture, so the surface can be freed at once, and freeing a null surface
// does nothing.
SDL_Texture* Upload(SDL_Renderer* renderer, const Pixels& pixels)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.Data()), pixels.Width(),
        pixels.Height(), 32, pixels.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    SDL_FreeSurface(surface);
    if (!texture) {
        throw std::runtime_error(std::string("cannot upload a picture: ") + SDL_GetError());
    }
    return texture;
}

// The casts cut off fractions, so a clip has to be in whole pixels to mean the same rectangle here
// as on the device.
SDL_Rect ToSdl(const RectF& r)
{
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height)};
}

} // namespace

SoftwareBlits::Scene SoftwareBlits::EveryAlpha(int width, int height, Color32 clear, const std::vector<Color32>& tints)
{
    Scene scene;
    scene.clear = clear;
    // The picture underneath has half the target's size, so copies can land partly on it and
    // partly on the clear colour.
    const int uw = width / 2, uh = height / 2;
    scene.under = Pixels(uw, uh);
    for (int y = 0; y < uh; ++y) {
        for (int x = 0; x < uw; ++x) {
            scene.under.Set(x, y,
                {static_cast<std::uint8_t>(x * 255 / uw), static_cast<std::uint8_t>(y * 255 / uh),
                    static_cast<std::uint8_t>(x ^ y), 255});
        }
    }
    scene.underAt = {10, 5, static_cast<float>(uw), static_cast<float>(uh)};
    scene.picture = Pixels(256, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 256; ++x) {
            // Alpha equals the column, so each of the 64 rows runs through all values from 0 to
            // 255. Green wraps around on its cast to a byte: at x 255 and y 63 the sum is 1206,
            // which is stored as 182.
            scene.picture.Set(x, y,
                {static_cast<std::uint8_t>(y * 4), static_cast<std::uint8_t>(x * 3 + y * 7),
                    static_cast<std::uint8_t>(255 - y * 4), static_cast<std::uint8_t>(x)});
        }
    }
    for (std::size_t i = 0; i < tints.size(); ++i) {
        const float step = static_cast<float>(i);
        // The negative, fractional start lets the copy hang over the top-left corner and tests
        // rounding. Each further tint moves 3 to the right and 23 down, so the copies overlap only
        // in part.
        scene.copies.push_back({{-10.6f + step * 3, -5.3f + step * 23, 256, 64}, {0, 0, 1, 1}, tints[i], {}});
        // The source is 128 by 32 pixels, starting at column 64 and row 32, and is drawn at that
        // same size, so there is no scaling. The clip cuts off its left edge, from 20.5 to 30.
        scene.copies.push_back(
            {{20.5f, 10.7f + step * 5, 128, 32}, {0.25f, 0.5f, 0.5f, 0.5f}, tints[i], RectF{30, 20, 150, 90}});
    }
    return scene;
}

Pixels SoftwareBlits::Draw(RenderDevice& device, const Scene& scene)
{
    const Texture under = Texture::FromPixels(scene.under);
    const Texture picture = Texture::FromPixels(scene.picture);
    device.KeepFrames(true);
    device.BeginFrame(ToColor(scene.clear));
    device.DrawTexture(under, scene.underAt);
    for (const Copy& copy : scene.copies) {
        // Each push is matched by a pop after its own copy, so the next copy starts without this
        // clip.
        if (copy.clip) {
            device.PushClip(*copy.clip);
        }
        device.DrawTexture(picture, copy.rect, ToColor(copy.tint), 0, {0.5f, 0.5f}, copy.uv);
        if (copy.clip) {
            device.PopClip();
        }
    }
    device.EndFrame();
    return device.ReadPixels();
}

Pixels SoftwareBlits::Draw(int width, int height, std::uint32_t format, const Scene& scene)
{
    const SoftwareFills::Target target = SoftwareFills::Open(width, height, format);
    SDL_Renderer* renderer = target.renderer;
    SDL_SetRenderDrawColor(renderer, scene.clear.r, scene.clear.g, scene.clear.b, scene.clear.a);
    SDL_RenderClear(renderer);
    SDL_Texture* under = Upload(renderer, scene.under);
    // The picture underneath replaces the clear colour instead of blending with it.
    SDL_SetTextureBlendMode(under, SDL_BLENDMODE_NONE);
    const SDL_FRect underAt{scene.underAt.x, scene.underAt.y, scene.underAt.width, scene.underAt.height};
    SDL_RenderCopyF(renderer, under, nullptr, &underAt);
    SDL_Texture* picture = Upload(renderer, scene.picture);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    const float w = static_cast<float>(scene.picture.Width()), h = static_cast<float>(scene.picture.Height());
    for (const Copy& copy : scene.copies) {
        const SDL_Rect clip = copy.clip ? ToSdl(*copy.clip) : SDL_Rect{};
        // The clip stays set on the renderer, so a copy without one passes null to lift the clip
        // of the copy before.
        SDL_RenderSetClipRect(renderer, copy.clip ? &clip : nullptr);
        // Tint and alpha are state of the texture, not of the draw call, so they are set anew for
        // each copy.
        SDL_SetTextureColorMod(picture, copy.tint.r, copy.tint.g, copy.tint.b);
        SDL_SetTextureAlphaMod(picture, copy.tint.a);
        // Both edges are rounded and the size is their difference. With x 0.25 and width 0.5 of
        // 256 pixels the edges are 64 and 192, which makes the width 128.
        const int left = static_cast<int>(std::lround(copy.uv.x * w));
        const int top = static_cast<int>(std::lround(copy.uv.y * h));
        const SDL_Rect src{left, top, static_cast<int>(std::lround(copy.uv.Right() * w)) - left,
            static_cast<int>(std::lround(copy.uv.Bottom() * h)) - top};
        const SDL_FRect dst{copy.rect.x, copy.rect.y, copy.rect.width, copy.rect.height};
        SDL_RenderCopyF(renderer, picture, &src, &dst);
    }
    // The textures need no freeing of their own, because SDL destroys them together with their
    // renderer.
    return SoftwareFills::Close(target);
}
