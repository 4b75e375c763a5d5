/*
 * Builds SDL surfaces in several pixel formats, lets SDL convert each to RGBA, and expects
 * SurfacePixels::Take to give the same bytes without row padding.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>

#include "platform/render/SurfacePixels.h"

namespace {

// A surface of the format with varied pixels, odd-sized so that rows are padded.
SDL_Surface* Varied(std::uint32_t format)
{
    // SDL aligns rows to 4 bytes, so a width of 37 pads the narrower formats: RGB24 needs 111
    // bytes and gets 112, INDEX8 needs 37 and gets 40. Formats of 4 bytes a pixel fill their rows
    // exactly.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 37, 11, SDL_BITSPERPIXEL(format), format);
    // A new SDL palette is all white, so without these colours different indices would look the
    // same and a wrong lookup would pass.
    if (surface && surface->format->palette) {
        SDL_Color colours[256];
        for (int i = 0; i < 256; ++i) {
            colours[i] = {static_cast<Uint8>(i), static_cast<Uint8>(255 - i), static_cast<Uint8>(i * 7),
                static_cast<Uint8>(i * 3)};
        }
        SDL_SetPaletteColors(surface->format->palette, colours, 0, 256);
    }
    // A failed creation skips the loop and returns null, which the caller asserts on.
    for (int y = 0; surface && y < surface->h; ++y) {
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int i = 0; i < surface->w * surface->format->BytesPerPixel; ++i) {
            row[i] = static_cast<std::uint8_t>(i * 31 + y * 17);
        }
    }
    return surface;
}

} // namespace

// Whatever the surface's format, its pixels come out as SDL's own conversion to RGBA makes
// them, with rows unpadded: channel order, missing alpha, palettes and colour keys.
TEST(SurfacePixelsTest, PixelsAreTheSurfaceConvertedToRgba)
{
    struct Case {
        std::uint32_t format;
        bool colourKey;
    };
    const Case cases[] = {{SDL_PIXELFORMAT_ARGB8888, false}, {SDL_PIXELFORMAT_RGBA32, false},
        {SDL_PIXELFORMAT_BGRA8888, false}, {SDL_PIXELFORMAT_RGB24, false}, {SDL_PIXELFORMAT_RGB888, false},
        {SDL_PIXELFORMAT_RGB565, false}, {SDL_PIXELFORMAT_INDEX8, false}, {SDL_PIXELFORMAT_RGB24, true},
        {SDL_PIXELFORMAT_INDEX8, true}};
    for (const Case& c : cases) {
        SDL_Surface* surface = Varied(c.format);
        ASSERT_NE(surface, nullptr) << SDL_GetPixelFormatName(c.format);
        if (c.colourKey) {
            SDL_SetColorKey(surface, SDL_TRUE, SDL_MapRGB(surface->format, 31, 48, 65));
        }
        // Converted before Take is called, which is the loop's last use of the source surface.
        SDL_Surface* expected = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        ASSERT_NE(expected, nullptr);
        Pixels pixels;
        ASSERT_TRUE(SurfacePixels::Take(surface, pixels));
        ASSERT_EQ(pixels.Width(), 37);
        ASSERT_EQ(pixels.Height(), 11);
        for (int y = 0; y < 11; ++y) {
            // Compared row by row because the two strides may differ: the taken pixels are packed
            // at 37 * 4 = 148 bytes, while SDL's rows start at multiples of its own pitch.
            EXPECT_EQ(std::memcmp(pixels.Data() + y * 37 * 4,
                          static_cast<std::uint8_t*>(expected->pixels) + y * expected->pitch, 37 * 4),
                0)
                << SDL_GetPixelFormatName(c.format) << (c.colourKey ? " keyed" : "") << ", row " << y;
        }
        SDL_FreeSurface(expected);
    }
    Pixels untouched;
    EXPECT_FALSE(SurfacePixels::Take(nullptr, untouched));
}
