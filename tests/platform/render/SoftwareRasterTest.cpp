#include "platform/render/SoftwareRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/Pixels.h"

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

namespace {

struct Triangle {
    Vector2 a, b, c;
};

// Whether the centre of pixel (x, y) is inside, tested on its own against each edge in the
// same fixed point: centres on an edge count only on a top or left edge.
bool CentreInside(const Triangle& t, int x, int y)
{
    auto fixed = [](float v) { return static_cast<std::int64_t>(std::llround(static_cast<double>(v) * 256)); };
    std::int64_t px[3] = {fixed(t.a.x), fixed(t.b.x), fixed(t.c.x)};
    std::int64_t py[3] = {fixed(t.a.y), fixed(t.b.y), fixed(t.c.y)};
    auto edge = [&](int i, int j, std::int64_t qx, std::int64_t qy) {
        return (px[j] - px[i]) * (qy - py[i]) - (py[j] - py[i]) * (qx - px[i]);
    };
    const std::int64_t area = edge(0, 1, px[2], py[2]);
    if (area == 0) {
        return false;
    }
    if (area < 0) {
        std::swap(px[1], px[2]);
        std::swap(py[1], py[2]);
    }
    const std::int64_t cx = x * 256 + 128, cy = y * 256 + 128;
    for (int k = 0; k < 3; ++k) {
        const int i = k, j = (k + 1) % 3;
        const bool owned = (py[j] == py[i] && px[j] > px[i]) || py[j] < py[i];
        if (edge(i, j, cx, cy) < (owned ? 0 : 1)) {
            return false;
        }
    }
    return true;
}

struct CoverageCase {
    const char* name;
    std::vector<Triangle> triangles;
    int left, top, right, bottom; // the clip
};

// Thin, steep, shallow and sliver triangles, either winding, reaching past the target and
// its clip on every side, with odd sizes and corners off the pixel grid.
std::vector<CoverageCase> CoverageCases()
{
    return {
        {"rect of two", {{{3, 2}, {30, 2}, {30, 17}}, {{3, 2}, {30, 17}, {3, 17}}}, 0, 0, 40, 24},
        {"counter-clockwise", {{{5, 20}, {35, 3}, {9, 1}}}, 0, 0, 40, 24},
        {"steep sliver", {{{10, 0}, {11, 0}, {13, 23}}}, 0, 0, 40, 24},
        {"shallow sliver", {{{0, 10}, {39, 11}, {0, 11}}}, 0, 0, 40, 24},
        {"fan sharing edges",
            {{{20, 12}, {2, 1}, {38, 3}}, {{20, 12}, {38, 3}, {33, 22}}, {{20, 12}, {33, 22}, {1, 20}},
                {{20, 12}, {1, 20}, {2, 1}}},
            0, 0, 40, 24},
        {"past every side", {{{-50, -7}, {90, 4}, {12, 60}}}, 0, 0, 40, 24},
        {"clipped inside", {{{-3, -3}, {45, 1}, {17, 30}}, {{2, 22}, {39, 18}, {30, 0}}}, 7, 5, 31, 19},
        {"off the grid",
            {{{3.3f, 1.7f}, {36.6f, 9.49f}, {12.51f, 22.5f}}, {{0.5f, 0.5f}, {39.5f, 0.5f}, {0.5f, 23.5f}}}, 0, 0, 40,
            24},
        {"half-pixel edges", {{{4.5f, 2.5f}, {4.5f, 20.5f}, {30.5f, 2.5f}}}, 1, 1, 39, 23},
        {"one pixel", {{{7, 7}, {8, 7}, {8, 8}}, {{7, 7}, {8, 8}, {7, 8}}}, 0, 0, 40, 24},
        {"large", {{{-40000, -30000}, {50000, 12}, {13, 70000}}}, 0, 0, 40, 24},
        {"no area", {{{1, 1}, {20, 10}, {39, 19}}}, 0, 0, 40, 24},
        {"outside", {{{50, 1}, {60, 1}, {55, 20}}, {{1, -30}, {30, -30}, {15, -1}}}, 0, 0, 40, 24},
    };
}

// Runs each case through `draw`, which blends one opaque colour, and compares every pixel
// with the centres inside by the test above.
template <typename Draw>
void ExpectCoverage(Draw&& draw, bool snap)
{
    constexpr int W = 40, H = 24;
    constexpr std::uint32_t BACK = 0x10203040, INK = 0xFFC08040;
    for (const CoverageCase& c : CoverageCases()) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> pixels(W * H, BACK), expected(W * H, BACK);
        const SoftwareRaster::Target target{pixels.data(), W, c.left, c.top, c.right, c.bottom};
        for (Triangle t : c.triangles) {
            if (snap) {
                for (Vector2* p : {&t.a, &t.b, &t.c}) {
                    *p = {std::trunc(p->x), std::trunc(p->y)};
                }
            }
            const std::vector<Vertex> corners{{t.a, {0xC0, 0x80, 0x40, 0xFF}, {0, 0}},
                {t.b, {0xC0, 0x80, 0x40, 0xFF}, {1, 0}}, {t.c, {0xC0, 0x80, 0x40, 0xFF}, {1, 1}}};
            draw(target, corners);
            for (int y = c.top; y < c.bottom; ++y) {
                for (int x = c.left; x < c.right; ++x) {
                    if (CentreInside(t, x, y)) {
                        expected[y * W + x] = INK;
                    }
                }
            }
        }
        int wrong = 0;
        for (int i = 0; i < W * H; ++i) {
            wrong += pixels[i] != expected[i];
        }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace

// Each triangle fills exactly the pixels whose centres it holds, with no row's run ending a
// pixel early or late, so triangles that share an edge leave no gap.
TEST(SoftwareRasterTest, TrianglesFillExactlyThePixelCentresInside)
{
    ExpectCoverage(
        [](const SoftwareRaster::Target& target, const std::vector<Vertex>& corners) {
            SoftwareRaster::FillTriangles(target, corners, std::vector<int>{0, 1, 2});
        },
        true);
    // Textured ones keep their corners between pixels; a white picture leaves the colour.
    const Pixels white(3, 3, Color32{255, 255, 255, 255});
    ExpectCoverage(
        [&](const SoftwareRaster::Target& target, const std::vector<Vertex>& corners) {
            SoftwareRaster::DrawTriangles(target, white, corners, std::vector<int>{0, 1, 2});
        },
        false);
}

// An upright rectangle of two triangles in one colour gives the very pixels its triangles
// give drawn one at a time, whichever diagonal and winding it has, however the clip cuts it;
// pairs that only look like one (overlapping halves, two colours) too.
TEST(SoftwareRasterTest, RectanglesOfTwoTrianglesMatchTheirTrianglesDrawnApart)
{
    constexpr int W = 23, H = 17;
    struct Case {
        const char* name;
        std::vector<Vector2> at; // the pair's six corners
        Color32 colour, other; // the second triangle's colour
        int left, top, right, bottom;
    };
    const Color32 ink{200, 90, 30, 255}, glass{40, 120, 220, 77};
    const std::vector<Vector2> rect{{3, 2}, {18, 2}, {18, 13}, {3, 2}, {18, 13}, {3, 13}};
    const std::vector<Vector2> otherDiagonal{{3, 2}, {18, 2}, {3, 13}, {18, 2}, {18, 13}, {3, 13}};
    const std::vector<Vector2> counterClockwise{{3, 13}, {18, 13}, {3, 2}, {18, 13}, {18, 2}, {3, 2}};
    const std::vector<Vector2> offGrid{
        {3.7f, 2.2f}, {18.9f, 2.5f}, {18.1f, 13.99f}, {3.2f, 2.8f}, {18, 13}, {3, 13.5f}};
    const std::vector<Vector2> overlapping{{3, 2}, {18, 2}, {18, 13}, {3, 2}, {18, 2}, {18, 13}};
    const std::vector<Vector2> sameCornerTwice{{3, 2}, {18, 2}, {18, 13}, {3, 2}, {3, 2}, {3, 13}};
    const std::vector<Vector2> pastTheTarget{{-9, -4}, {40, -4}, {40, 30}, {-9, -4}, {40, 30}, {-9, 30}};
    const std::vector<Vector2> onePixel{{5, 5}, {6, 5}, {6, 6}, {5, 5}, {6, 6}, {5, 6}};
    const std::vector<Vector2> farOut{{3, 2}, {5e6f, 2}, {5e6f, 13}, {3, 2}, {5e6f, 13}, {3, 13}};
    const Case cases[] = {
        {"opaque", rect, ink, ink, 0, 0, W, H},
        {"translucent", rect, glass, glass, 0, 0, W, H},
        {"other diagonal", otherDiagonal, glass, glass, 0, 0, W, H},
        {"counter-clockwise", counterClockwise, glass, glass, 0, 0, W, H},
        {"off the grid", offGrid, glass, glass, 0, 0, W, H},
        {"clip cuts it", rect, glass, glass, 5, 4, 11, 8},
        {"clip misses it", rect, glass, glass, 19, 0, W, H},
        {"past the target", pastTheTarget, glass, glass, 0, 0, W, H},
        {"odd clip past the target", pastTheTarget, ink, ink, 1, 3, 22, 16},
        {"one pixel", onePixel, glass, glass, 0, 0, W, H},
        {"overlapping halves", overlapping, glass, glass, 0, 0, W, H},
        {"a corner twice", sameCornerTwice, glass, glass, 0, 0, W, H},
        {"two colours", rect, glass, ink, 0, 0, W, H},
        {"clear", rect, {10, 20, 30, 0}, {10, 20, 30, 0}, 0, 0, W, H},
        {"too far out", farOut, glass, glass, 0, 0, W, H},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vertex> corners;
        for (std::size_t k = 0; k < c.at.size(); ++k) {
            corners.push_back({c.at[k], k < 3 ? c.colour : c.other, {0, 0}});
        }
        std::vector<std::uint32_t> together(W * H), apart(W * H);
        for (int i = 0; i < W * H; ++i) {
            together[i] = apart[i] = 0x80000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
        }
        const SoftwareRaster::Target both{together.data(), W, c.left, c.top, c.right, c.bottom};
        SoftwareRaster::FillTriangles(both, corners, std::vector<int>{0, 1, 2, 3, 4, 5});
        const SoftwareRaster::Target each{apart.data(), W, c.left, c.top, c.right, c.bottom};
        SoftwareRaster::FillTriangles(each, corners, std::vector<int>{0, 1, 2});
        SoftwareRaster::FillTriangles(each, corners, std::vector<int>{3, 4, 5});
        EXPECT_EQ(together, apart);
    }
}
