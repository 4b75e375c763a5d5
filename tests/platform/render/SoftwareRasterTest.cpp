#include "platform/render/SoftwareRaster.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int WIDTH = 256, HEIGHT = 2;

// Alpha over what is there, each channel rounded to the nearest byte.
std::uint32_t Over(std::uint32_t pixel, Color32 c)
{
    const float a = c.a / 255.0f, keep = 1 - a;
    auto channel = [&](int shift, float source) {
        const float v = source + static_cast<float>((pixel >> shift) & 0xFF) * keep;
        return static_cast<std::uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)) << shift;
    };
    return channel(24, c.a) | channel(16, c.r * a) | channel(8, c.g * a) | channel(0, c.b * a);
}

// Two triangles over the whole target in one colour.
void Cover(std::vector<std::uint32_t>& pixels, Color32 colour)
{
    const SoftwareRaster::Target target{pixels.data(), WIDTH, 0, 0, WIDTH, HEIGHT};
    std::vector<Vertex> corners(4);
    const Vector2 at[4] = {{0, 0}, {WIDTH, 0}, {WIDTH, HEIGHT}, {0, HEIGHT}};
    for (int k = 0; k < 4; ++k) {
        corners[k].position = at[k];
        corners[k].color = colour;
    }
    const std::vector<int> indices{0, 1, 2, 0, 2, 3};
    SoftwareRaster::FillTriangles(target, corners, indices);
}

} // namespace

// A translucent shape of one colour blends every value of every channel as the alpha
// formula does, whichever colours were drawn before it; an opaque one covers.
TEST(SoftwareRasterTest, AFlatColourBlendsEveryChannelValueOverWhatIsThere)
{
    const Color32 colours[] = {{255, 255, 255, 1}, {0, 0, 0, 128}, {59, 130, 246, 254}, {233, 162, 59, 77},
        {31, 41, 55, 200}, {0, 0, 0, 128}, {255, 0, 128, 255}, {59, 130, 246, 254}};
    for (const Color32 colour : colours) {
        SCOPED_TRACE(testing::Message() << int(colour.r) << "," << int(colour.g) << "," << int(colour.b) << ","
                                        << int(colour.a));
        // Along each row every channel takes each of its 256 values once, each channel in
        // another order.
        std::vector<std::uint32_t> pixels(WIDTH * HEIGHT);
        auto pack = [](std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
            return (a & 0xFF) << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
        };
        for (std::uint32_t x = 0; x < WIDTH; ++x) {
            pixels[x] = pack(x * 13, x, 255 - x, x * 7);
            pixels[WIDTH + x] = pack(255 - x, x * 3, x * 5 + 1, x);
        }
        const std::vector<std::uint32_t> before = pixels;
        Cover(pixels, colour);
        int wrong = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            wrong += pixels[i] != Over(before[i], colour);
        }
        EXPECT_EQ(wrong, 0);
    }
}
