#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/TextLayout.h"
#include "tests/support/SoftwareFills.h"

namespace {

constexpr Color32 WHITE{255, 255, 255, 255};
constexpr Color32 RED{255, 0, 0, 255};
constexpr Color32 BLUE{0, 0, 255, 255};
constexpr Color32 GREEN{0, 255, 0, 255};
constexpr Color32 YELLOW{255, 255, 0, 255};

class RenderDeviceTest : public ::testing::Test {
protected:
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateHeadless(100, 100);

    void SetUp() override { device->BeginFrame(Color::White()); }
    Color32 At(int x, int y) { return device->ReadPixels().At(x, y); }
};

// Corner pixels of distinct colours, so a stretched or shrunk slice shows where each part went.
Texture SlicePicture()
{
    // 9 x 9: 3-pixel borders; corners red, edges blue, centre green.
    Pixels p(9, 9);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            bool edgeX = x < 3 || x >= 6;
            bool edgeY = y < 3 || y >= 6;
            p.Set(x, y, edgeX && edgeY ? RED : (edgeX || edgeY) ? BLUE : Color32{0, 255, 0, 255});
        }
    }
    return Texture::FromPixels(std::move(p));
}

// Four texels, one colour each, so a probe tells which corner of the picture landed where.
Texture Quarters()
{
    Pixels p(2, 2);
    p.Set(0, 0, RED);
    p.Set(1, 0, BLUE);
    p.Set(1, 1, GREEN);
    p.Set(0, 1, YELLOW);
    return Texture::FromPixels(std::move(p));
}

} // namespace

TEST_F(RenderDeviceTest, NestedClipsPaintOnlyTheirOverlapAndPopRestores)
{
    device->PushClip({10, 10, 50, 50});
    device->PushClip({40, 40, 50, 50});
    ASSERT_TRUE(device->CurrentClip().has_value());
    EXPECT_EQ(*device->CurrentClip(), (RectF{40, 40, 20, 20}));
    device->DrawRect({0, 0, 100, 100}, Color{1, 0, 0, 1});
    device->PopClip();
    device->DrawRect({0, 0, 100, 100}, Color{0, 0, 1, 1});
    device->PopClip();
    EXPECT_FALSE(device->CurrentClip().has_value());

    Pixels p = device->ReadPixels();
    EXPECT_EQ(p.At(50, 50), BLUE) << "the outer clip's draw covers the overlap afterwards";
    EXPECT_EQ(p.At(15, 15), BLUE);
    EXPECT_EQ(p.At(70, 70), WHITE) << "outside the outer clip";
    EXPECT_EQ(p.At(5, 5), WHITE);
}

TEST_F(RenderDeviceTest, DisjointClipsDrawNothingAndAFrameStartsUnclipped)
{
    device->PushClip({0, 0, 20, 20});
    device->PushClip({50, 50, 20, 20});
    device->DrawRect({0, 0, 100, 100}, Color{1, 0, 0, 1});
    device->DrawTexture(Texture::White(), {0, 0, 100, 100}, Color{1, 0, 0, 1});
    EXPECT_EQ(At(10, 10), WHITE);
    EXPECT_EQ(At(60, 60), WHITE);
    device->PopClip();
    device->PopClip();

    // Thinner than half a pixel: no whole pixel is inside, and what is outside stays clean.
    device->PushClip({0, 0, 50, 50});
    device->PushClip({10, 10, 0.4f, 30});
    device->DrawRect({0, 0, 100, 100}, Color{1, 0, 0, 1});
    device->DrawTexture(Quarters(), {0, 0, 100, 100});
    device->DrawGeometry(Quarters(),
        std::vector<Vertex>{{{0, 0}, WHITE, {0, 0}}, {{100, 0}, WHITE, {1, 0}}, {{0, 100}, WHITE, {0, 1}}},
        std::vector<int>{0, 1, 2});
    EXPECT_EQ(At(30, 30), WHITE);
    EXPECT_EQ(At(10, 20), WHITE);

    // A frame left with clips pushed must not leak them into the next.
    device->BeginFrame(Color::White());
    device->DrawRect({0, 0, 100, 100}, Color{1, 0, 0, 1});
    EXPECT_EQ(At(90, 90), RED);
}

TEST_F(RenderDeviceTest, TintMultipliesTheTextureAndAlphaBlends)
{
    device->DrawTexture(Texture::White(), {0, 0, 50, 50}, Color{1, 0, 0, 1});
    device->DrawTexture(Texture::White(), {50, 0, 50, 50}, Color{0, 0, 0, 0.5f});
    EXPECT_EQ(At(25, 25), RED);
    Color32 half = At(75, 25);
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_NEAR(half.g, 128, 2);
    // The tint of one draw must not stay on the shared texture.
    device->DrawTexture(Texture::White(), {0, 50, 50, 50});
    EXPECT_EQ(At(25, 75), WHITE);
}

TEST_F(RenderDeviceTest, RotationTurnsClockwiseAboutThePivot)
{
    // A wide bar turned a quarter about its centre stands upright.
    device->DrawRect({20, 45, 60, 10}, Color{1, 0, 0, 1}, 90);
    EXPECT_EQ(At(50, 25), RED);
    EXPECT_EQ(At(25, 50), WHITE);

    device->BeginFrame(Color::White());
    // About its left end and clockwise on screen, it points down.
    device->DrawTexture(Texture::White(), {50, 45, 40, 10}, Color{0, 0, 1, 1}, 90, {0, 0.5f});
    EXPECT_EQ(At(50, 80), BLUE);
    EXPECT_EQ(At(50, 20), WHITE);
}

TEST_F(RenderDeviceTest, QuadPutsThePictureOnItsCorners)
{
    Pixels halves(2, 1);
    halves.Set(0, 0, RED);
    halves.Set(1, 0, BLUE);
    Texture texture = Texture::FromPixels(std::move(halves));
    // Mirrored: the picture's top-left corner on the right.
    device->DrawQuad(texture, {Vector2{100, 0}, Vector2{0, 0}, Vector2{0, 50}, Vector2{100, 50}});
    EXPECT_EQ(At(10, 25), BLUE);
    EXPECT_EQ(At(90, 25), RED);
    // Upright: the same as a stretched picture.
    device->DrawQuad(texture, {Vector2{0, 50}, Vector2{100, 50}, Vector2{100, 100}, Vector2{0, 100}});
    EXPECT_EQ(At(5, 75), RED);
    EXPECT_EQ(At(95, 75), BLUE);
}

TEST_F(RenderDeviceTest, UvRectPicksPartOfThePicture)
{
    device->DrawTexture(SlicePicture(), {0, 0, 90, 90}, Color::White(), 0, {0.5f, 0.5f}, {0, 0, 1.0f / 3, 1.0f / 3});
    EXPECT_EQ(At(45, 45), RED) << "only the top-left corner, stretched";
}

TEST_F(RenderDeviceTest, SlicedCornersKeepTheirSizeWhileEdgesStretch)
{
    device->DrawSliced(SlicePicture(), {0, 0, 90, 60}, {3, 3, 3, 3}, Color::White(), 2);
    Pixels p = device->ReadPixels();
    EXPECT_EQ(p.At(1, 1), RED);
    EXPECT_EQ(p.At(4, 4), RED) << "a 3-pixel corner at border scale 2 is 6 pixels";
    EXPECT_EQ(p.At(7, 1), BLUE);
    EXPECT_EQ(p.At(45, 2), BLUE);
    EXPECT_EQ(p.At(88, 58), RED);
    EXPECT_EQ(p.At(45, 30), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(p.At(95, 30), WHITE);
}

TEST_F(RenderDeviceTest, SlicedBordersShrinkInARectangleSmallerThanThem)
{
    // Borders of 30 + 30 in a 20-pixel box share it: two corners, no centre.
    device->DrawSliced(SlicePicture(), {10, 10, 20, 20}, {3, 3, 3, 3}, Color::White(), 10);
    Pixels p = device->ReadPixels();
    EXPECT_EQ(p.At(12, 12), RED);
    EXPECT_EQ(p.At(27, 27), RED);
    EXPECT_EQ(p.At(32, 20), WHITE) << "nothing spills past the rectangle";
}

TEST_F(RenderDeviceTest, SlicedPartsMeetWithoutAGapAtFractionalEdges)
{
    // As a window between sizes places them: every edge between slices on a part pixel.
    struct Case {
        RectF rect;
        float borderScale;
    };
    const Case cases[] = {{{10.4f, 10.3f, 70.5f, 60.6f}, 1.7f}, {{5.6f, 20.7f, 81.3f, 40.2f}, 2.4f},
        {{0.3f, 0.3f, 99.4f, 99.4f}, 0.41667f * 9}};
    for (const auto& c : cases) {
        device->BeginFrame(Color::White());
        device->DrawSliced(SlicePicture(), c.rect, {3, 3, 3, 3}, Color::White(), c.borderScale);
        Pixels p = device->ReadPixels();
        // Across the middle row and down the middle column, no pixel inside is left white.
        const int midY = static_cast<int>(c.rect.y + c.rect.height / 2);
        const int midX = static_cast<int>(c.rect.x + c.rect.width / 2);
        for (int x = static_cast<int>(std::ceil(c.rect.x)) + 1; x < static_cast<int>(c.rect.Right()) - 1; ++x) {
            EXPECT_NE(p.At(x, midY), WHITE) << "a gap at x " << x << " in " << c.rect.x << "," << c.rect.y;
        }
        for (int y = static_cast<int>(std::ceil(c.rect.y)) + 1; y < static_cast<int>(c.rect.Bottom()) - 1; ++y) {
            EXPECT_NE(p.At(midX, y), WHITE) << "a gap at y " << y << " in " << c.rect.x << "," << c.rect.y;
        }
    }
}

TEST_F(RenderDeviceTest, SlicedWithoutCentreLeavesItEmpty)
{
    device->DrawSliced(SlicePicture(), {0, 0, 90, 90}, {3, 3, 3, 3}, Color::White(), 3, false);
    EXPECT_EQ(At(45, 45), WHITE);
    EXPECT_EQ(At(45, 4), BLUE);
}

TEST_F(RenderDeviceTest, RadialFillSweepsClockwiseFromTheTop)
{
    struct Case {
        float fill;
        bool topRight, bottomRight, bottomLeft, topLeft;
    };
    const Case cases[] = {
        {0.0f, false, false, false, false},
        {0.25f, true, false, false, false},
        {0.5f, true, true, false, false},
        {0.75f, true, true, true, false},
        {0.85f, true, true, true, false},
        {1.0f, true, true, true, true},
    };
    for (const Case& c : cases) {
        device->BeginFrame(Color::White());
        device->DrawRadial(Texture::White(), {0, 0, 100, 100}, c.fill, Color{1, 0, 0, 1});
        Pixels p = device->ReadPixels();
        // Probe each quadrant in its middle, away from the sweep's edges.
        EXPECT_EQ(p.At(70, 25) == RED, c.topRight) << "fill " << c.fill;
        EXPECT_EQ(p.At(70, 75) == RED, c.bottomRight) << "fill " << c.fill;
        EXPECT_EQ(p.At(30, 75) == RED, c.bottomLeft) << "fill " << c.fill;
        EXPECT_EQ(p.At(30, 25) == RED, c.topLeft) << "fill " << c.fill;
    }
    // Just past the top, on the left only at the very end of the turn.
    device->BeginFrame(Color::White());
    device->DrawRadial(Texture::White(), {0, 0, 100, 100}, 0.95f, Color{1, 0, 0, 1});
    EXPECT_EQ(At(45, 5), WHITE);
    EXPECT_EQ(At(30, 5), RED);
}

TEST_F(RenderDeviceTest, RadialFillShowsThePictureUnmovedInsideItsSweep)
{
    // A gauge's ring: anything stretched or shifted shows as a step in its rim.
    Pixels ring(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32);
            bool on = d > 24 && d < 31;
            ring.Set(x, y, on ? Color32{200, 40, 40, 255} : Color32{255, 255, 255, 0});
        }
    }
    Texture texture = Texture::FromPixels(std::move(ring));
    const RectF rect{10, 10, 80, 80};
    device->DrawTexture(texture, rect);
    Pixels whole = device->ReadPixels();
    device->BeginFrame(Color::White());
    device->DrawRadial(texture, rect, 0.999f);
    Pixels swept = device->ReadPixels();
    int worst = 0;
    // The right, bottom and left of the ring lie well inside the sweep.
    for (int y = 10; y < 90; ++y) {
        for (int x = 10; x < 90; ++x) {
            if (y < 50 && x > 40 && x < 60) {
                continue;
            }
            Color32 a = whole.At(x, y), b = swept.At(x, y);
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    }
    EXPECT_LE(worst, 24);
}

TEST_F(RenderDeviceTest, GeometryDrawsVertexColoursAndRejectsStrayIndices)
{
    const Vertex v[3] = {
        {{0, 0}, {0, 0, 255, 255}, {}}, {{100, 0}, {0, 0, 255, 255}, {}}, {{0, 100}, {0, 0, 255, 255}, {}}};
    const int indices[3] = {0, 1, 2};
    device->DrawGeometry(Texture(), v, indices);
    EXPECT_EQ(At(20, 20), BLUE);
    EXPECT_EQ(At(80, 80), WHITE);

    const int stray[3] = {0, 1, 3};
    EXPECT_THROW(device->DrawGeometry(Texture(), v, stray), std::out_of_range);
}

TEST_F(RenderDeviceTest, FanWithCoveringNothingTrianglesStillFillsItsShape)
{
    // A fan whose every step repeats the centre, as meshes do that give each step its own
    // texture coordinate: the steps' second triangles have no area at all.
    const Vector2 rim[] = {{20, 80}, {20, 50}, {20, 20}, {50, 20}, {80, 20}, {80, 50}, {80, 80}, {50, 80}, {20, 80}};
    const Color32 color{0, 0, 255, 255};
    for (bool smooth : {false, true}) {
        std::vector<Vertex> v;
        std::vector<int> indices;
        for (const Vector2& p : rim) {
            v.push_back({{50, 50}, color, {}});
            v.push_back({p, color, {}});
        }
        for (int i = 0; i + 3 < static_cast<int>(v.size()); i += 2) {
            indices.insert(indices.end(), {i, i + 1, i + 3, i, i + 3, i + 2});
        }
        device->BeginFrame(Color::White());
        device->DrawGeometry(Texture(), v, indices, smooth);
        Pixels p = device->ReadPixels();
        for (int y = 23; y < 78; y += 6) {
            for (int x = 23; x < 78; x += 6) {
                EXPECT_EQ(p.At(x, y), BLUE) << x << ", " << y << (smooth ? ", smoothed" : "");
            }
        }
        EXPECT_EQ(p.At(10, 50), WHITE);
        EXPECT_EQ(p.At(50, 90), WHITE);
        EXPECT_EQ(p.At(90, 10), WHITE);
    }
}

TEST_F(RenderDeviceTest, TexturedGeometryMapsTheUvs)
{
    const Vertex v[4] = {{{0, 0}, WHITE, {0, 0}}, {{90, 0}, WHITE, {1.0f / 3, 0}},
        {{90, 90}, WHITE, {1.0f / 3, 1.0f / 3}}, {{0, 90}, WHITE, {0, 1.0f / 3}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    device->DrawGeometry(SlicePicture(), v, indices);
    EXPECT_EQ(At(45, 45), RED);
}

// Smooth scaling blends a little of the neighbouring texel into a pixel beside a texel's centre.
::testing::AssertionResult Near(Color32 actual, Color32 expected)
{
    auto close = [](int a, int b) { return std::abs(a - b) <= 8; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
                                         << "," << int(actual.a) << " for " << int(expected.r) << "," << int(expected.g)
                                         << "," << int(expected.b) << "," << int(expected.a);
}

// The top row of Quarters alone.
Texture Halves()
{
    Pixels p(2, 1);
    p.Set(0, 0, RED);
    p.Set(1, 0, BLUE);
    return Texture::FromPixels(std::move(p));
}

TEST_F(RenderDeviceTest, TexturedQuadsFollowTheirUvsWhateverTheirShape)
{
    // Upright squares whose picture is turned or squeezed: the software renderer takes
    // such pairs of triangles for plain rectangles unless the device keeps it from doing so.
    struct Case {
        const char* name;
        bool oneRow;
        std::array<Vector2, 4> uv; // at the screen's top-left, top-right, bottom-right, bottom-left
        std::array<Color32, 4> quadrants; // the same order
    };
    const Case cases[] = {
        {"turned a quarter clockwise", false, {Vector2{0, 1}, Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}},
            {YELLOW, RED, BLUE, GREEN}},
        {"turned a quarter anticlockwise", false, {Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}, Vector2{0, 0}},
            {BLUE, GREEN, YELLOW, RED}},
        {"turned half", false, {Vector2{1, 1}, Vector2{0, 1}, Vector2{0, 0}, Vector2{1, 0}},
            {GREEN, YELLOW, RED, BLUE}},
        // One row of texels, sampled on its centre line: a band's picture along its length.
        {"one row along x", true, {Vector2{0, 0.5f}, Vector2{1, 0.5f}, Vector2{1, 0.5f}, Vector2{0, 0.5f}},
            {RED, BLUE, BLUE, RED}},
        {"one row down y", true, {Vector2{0, 0.5f}, Vector2{0, 0.5f}, Vector2{1, 0.5f}, Vector2{1, 0.5f}},
            {RED, RED, BLUE, BLUE}},
    };
    for (const Case& c : cases) {
        for (bool smooth : {false, true}) {
            Texture texture = c.oneRow ? Halves() : Quarters();
            device->BeginFrame(Color::White());
            const Vector2 corners[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
            std::vector<Vertex> v;
            for (int i = 0; i < 4; ++i) {
                v.push_back({corners[i], WHITE, c.uv[i]});
            }
            const int indices[6] = {0, 1, 2, 0, 2, 3};
            device->DrawGeometry(texture, v, indices, smooth);
            Pixels p = device->ReadPixels();
            const int probes[4][2] = {{25, 25}, {75, 25}, {75, 75}, {25, 75}};
            for (int q = 0; q < 4; ++q) {
                EXPECT_TRUE(Near(p.At(probes[q][0], probes[q][1]), c.quadrants[q]))
                    << c.name << (smooth ? ", smoothed" : "") << ", quadrant " << q;
            }
        }
    }
}

TEST_F(RenderDeviceTest, StretchedPicturesCutByAClipKeepTheirPlace)
{
    // The software renderer fits a scaled copy to the clip in whole texels, so a stretched
    // picture shifts or vanishes where the clip cuts through a texel.
    struct Case {
        const char* name;
        RectF clip;
        std::function<void(RenderDevice&)> draw;
        std::vector<std::pair<std::array<int, 2>, Color32>> probes;
    };
    const Case cases[] = {
        {"one pixel in a thin strip", {0, 0, 100, 5},
            [](RenderDevice& d) {
                d.DrawTexture(Texture::White(), {0, 0, 100, 100}, Color{1, 0, 0, 1});
            },
            {{{50, 2}, RED}, {{50, 8}, WHITE}}},
        {"one pixel in a box", {10, 10, 50, 50},
            [](RenderDevice& d) {
                d.DrawTexture(Texture::White(), {0, 0, 100, 100}, Color{0, 0, 1, 1});
            },
            {{{12, 12}, BLUE}, {{58, 58}, BLUE}, {{5, 5}, WHITE}, {{65, 30}, WHITE}}},
        {"four texels, cut through the top row", {0, 20, 100, 80},
            [](RenderDevice& d) {
                d.DrawTexture(Quarters(), {0, 0, 100, 100});
            },
            {{{25, 25}, RED}, {{75, 25}, BLUE}, {{75, 75}, GREEN}, {{25, 75}, YELLOW}, {{50, 10}, WHITE}}},
        {"four texels in a middle box", {21, 21, 58, 58},
            [](RenderDevice& d) {
                d.DrawTexture(Quarters(), {0, 0, 100, 100});
            },
            {{{25, 25}, RED}, {{74, 25}, BLUE}, {{74, 74}, GREEN}, {{25, 74}, YELLOW}, {{19, 19}, WHITE}}},
        {"mirrored quad", {0, 20, 100, 80},
            [](RenderDevice& d) {
                d.DrawQuad(Quarters(), {Vector2{100, 0}, Vector2{0, 0}, Vector2{0, 100}, Vector2{100, 100}});
            },
            {{{25, 25}, BLUE}, {{75, 25}, RED}, {{75, 75}, YELLOW}, {{50, 10}, WHITE}}},
        {"sliced centre in a thin strip", {0, 40, 100, 4},
            [](RenderDevice& d) {
                d.DrawSliced(SlicePicture(), {0, 0, 100, 100}, {3, 3, 3, 3});
            },
            {{{50, 42}, (Color32{0, 255, 0, 255})}, {{2, 42}, BLUE}, {{50, 46}, WHITE}}},
    };
    for (const Case& c : cases) {
        device->BeginFrame(Color::White());
        device->PushClip(c.clip);
        c.draw(*device);
        device->PopClip();
        Pixels p = device->ReadPixels();
        for (const auto& [at, color] : c.probes) {
            EXPECT_TRUE(Near(p.At(at[0], at[1]), color)) << c.name << " at " << at[0] << ", " << at[1];
        }
    }
}

TEST_F(RenderDeviceTest, TexturedTrianglesFarOffOrNotANumberAreLeftOutAlone)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vertex v[9] = {{{0, 0}, WHITE, {0, 0}}, {{50, 0}, WHITE, {1, 0}}, {{0, 50}, WHITE, {0, 1}},
        {{nan, 60}, WHITE, {0, 0}}, {{90, 60}, WHITE, {1, 0}}, {{60, 90}, WHITE, {0, 1}}, {{-3e9f, 60}, WHITE, {0, 0}},
        {{3e9f, 60}, WHITE, {1, 0}}, {{60, 4e12f}, WHITE, {0, 1}}};
    const int indices[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    device->DrawGeometry(Texture::FromPixels(Pixels(2, 2, RED)), v, indices, false);
    EXPECT_EQ(At(10, 10), RED);
    EXPECT_EQ(At(72, 72), WHITE);
    EXPECT_EQ(At(70, 95), WHITE);
}

TEST(RenderDeviceTextures, TextureMadeBeforeAnyDeviceDrawsOnManyAndFollowsItsPixels)
{
    Texture texture = Texture::FromPixels(Pixels(4, 4, RED));
    auto first = RenderDevice::CreateHeadless(10, 10);
    auto second = RenderDevice::CreateHeadless(10, 10);
    for (auto* device : {first.get(), second.get()}) {
        device->BeginFrame(Color::White());
        device->DrawTexture(texture, {0, 0, 10, 10});
        EXPECT_EQ(device->ReadPixels().At(5, 5), RED);
    }
    // A device going away must not take the others' copies with it.
    first.reset();
    texture.SetPixels(Pixels(4, 4, BLUE));
    second->BeginFrame(Color::White());
    second->DrawTexture(texture, {0, 0, 10, 10});
    EXPECT_EQ(second->ReadPixels().At(5, 5), BLUE);
}

TEST(RenderDeviceTextures, TextureOutlivingItsDeviceIsSafeToDrop)
{
    Texture texture = Texture::FromPixels(Pixels(2, 2, RED));
    {
        auto device = RenderDevice::CreateHeadless(10, 10);
        device->BeginFrame(Color::White());
        device->DrawTexture(texture, {0, 0, 10, 10});
        device->EndFrame();
    }
    texture = Texture();
    SUCCEED();
}

TEST(RenderDeviceFrames, FrameSavesAsPngAndLoadsBackTheSame)
{
    auto device = RenderDevice::CreateHeadless(64, 32);
    device->BeginFrame(Color::FromBytes(10, 20, 30));
    device->DrawRect({8, 8, 16, 16}, Color::FromBytes(200, 100, 50, 128));
    device->EndFrame();
    auto path = std::filesystem::temp_directory_path() / ("frame-" + std::to_string(::getpid()) + ".png");
    device->SavePng(path);
    Pixels loaded = Pixels::Load(path);
    std::filesystem::remove(path);
    EXPECT_EQ(loaded.Bytes(), device->ReadPixels().Bytes());
    EXPECT_EQ(loaded.At(0, 0), (Color32{10, 20, 30, 255}));
}

TEST(RenderDeviceFrames, HeadlessSizeMustBePositive)
{
    EXPECT_THROW(RenderDevice::CreateHeadless(0, 10), std::runtime_error);
}

TEST(RenderDeviceFrames, UnchangedTextIsNotRasterisedAgain)
{
    auto device = RenderDevice::CreateHeadless(200, 50);
    TextSettings settings;
    TextLayout layout = TextLayout::Build("Score <b>42</b> 点", settings, 200, 50);
    device->BeginFrame(Color::White());
    device->DrawText(layout, {0, 0});
    std::size_t cached = Font::Default().CachedRunCount();
    EXPECT_GT(cached, 0u);
    for (int frame = 0; frame < 3; ++frame) {
        device->BeginFrame(Color::White());
        device->DrawText(TextLayout::Build("Score <b>42</b> 点", settings, 200, 50), {0, 0});
    }
    EXPECT_EQ(Font::Default().CachedRunCount(), cached);
}

// More labels on one screen than the cache holds: each frame draws them all, and they
// stay cached while they are drawn; once the screen is gone they make way, and a label
// drawn again after that comes out as it first did.
TEST(RenderDeviceFrames, AScreenOfManyLabelsKeepsThemWhileDrawnAndRedrawsEvictedOnesRight)
{
    auto device = RenderDevice::CreateHeadless(120, 40);
    TextSettings settings;
    auto label = [&](const std::string& prefix, int i) {
        return TextLayout::Build(prefix + std::to_string(i), settings, 120, 40);
    };
    auto drawScreen = [&](const std::string& prefix, int count) {
        device->BeginFrame(Color::White());
        for (int i = 0; i < count; ++i) {
            device->DrawText(label(prefix, i), {0, 0});
        }
    };
    device->BeginFrame(Color::White());
    device->DrawText(label("first ", 7), {0, 0}, Color::Black());
    const Pixels before = device->ReadPixels();

    const int many = 6000;
    drawScreen("row ", many);
    const std::size_t afterFirst = Font::Default().CachedRunCount();
    EXPECT_GE(afterFirst, static_cast<std::size_t>(many));
    drawScreen("row ", many);
    EXPECT_EQ(Font::Default().CachedRunCount(), afterFirst) << "a label of the screen was rasterised again";

    for (int frame = 0; frame < 4; ++frame) {
        drawScreen("other ", many);
    }
    device->BeginFrame(Color::White());
    device->DrawText(label("first ", 7), {0, 0}, Color::Black());
    EXPECT_EQ(device->ReadPixels().Bytes(), before.Bytes());
    // The last screen's labels and the few drawn after it.
    EXPECT_LE(Font::Default().CachedRunCount(), static_cast<std::size_t>(many + 10))
        << "the old screen's labels stayed";
}

TEST(RenderDeviceTextures, SvgLoadsAtTheAskedSizeAndMissingFilesAreNamed)
{
    auto dir = std::filesystem::temp_directory_path() / ("svg-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto svg = dir / "icon.svg";
    {
        std::ofstream out(svg);
        out << R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
            << R"(<rect x="0" y="0" width="16" height="8" fill="#ff0000"/></svg>)";
    }
    Texture own = Texture::Load(svg);
    EXPECT_EQ(own.Width(), 16);
    Texture sized = Texture::Load(svg, 64, 64);
    ASSERT_EQ(sized.Width(), 64);
    ASSERT_EQ(sized.Height(), 64);
    EXPECT_EQ(sized.GetPixels().At(32, 10), RED);
    EXPECT_EQ(sized.GetPixels().At(32, 50).a, 0);

    auto missing = dir / "missing.png";
    try {
        Texture::Load(missing);
        FAIL() << "a missing picture loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos);
    }
    std::filesystem::remove_all(dir);
}

namespace {

// A frame of every kind of step, its parts open to change.
struct KeptScene {
    Texture picture = Texture::FromPixels(Pixels(4, 4, RED));
    Color clear = Color::White();
    RectF rect{10, 10, 30, 30};
    Color tint = Color::White();
    RectF clip{0, 0, 100, 100};
    float corner = 90;
    std::string text = "Score 42";

    void Draw(RenderDevice& device) const
    {
        device.BeginFrame(clear);
        device.PushClip(clip);
        device.DrawTexture(picture, rect, tint);
        device.DrawSliced(picture, {50, 10, 40, 20}, {1, 1, 1, 1});
        const Vertex triangle[3] = {
            {{0, 50}, {0, 0, 255, 255}, {}}, {{40, 50}, {0, 0, 255, 255}, {}}, {{0, corner}, {0, 0, 255, 255}, {}}};
        const int indices[3] = {0, 1, 2};
        device.DrawGeometry(Texture(), triangle, indices);
        device.DrawText(TextLayout::Build(text, TextSettings{}, 100, 40), {40, 55}, Color::Black());
        device.PopClip();
        device.EndFrame();
    }
};

} // namespace

// A frame that asks for the very picture the device holds is not drawn again; any change in
// what it asks for draws it, and the picture is then the frame's own, as a device that never
// drew before makes it.
TEST(RenderDeviceKeptFrames, OnlyAFrameThatDiffersIsDrawn)
{
    struct Case {
        const char* name;
        std::function<void(KeptScene&)> change;
        bool drawn;
    };
    const Case cases[] = {
        {"nothing", [](KeptScene&) {}, false},
        {"a picture moved a pixel", [](KeptScene& s) { s.rect.x += 1; }, true},
        {"a tint's alpha", [](KeptScene& s) { s.tint.a = 0.5f; }, true},
        {"the clip", [](KeptScene& s) { s.clip.height = 60; }, true},
        {"a vertex", [](KeptScene& s) { s.corner = 80; }, true},
        {"a text", [](KeptScene& s) { s.text = "Score 43"; }, true},
        {"the clear colour", [](KeptScene& s) { s.clear = Color::Black(); }, true},
        {"the picture's pixels", [](KeptScene& s) { s.picture.SetPixels(Pixels(4, 4, BLUE)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto device = RenderDevice::CreateHeadless(100, 100);
        KeptScene scene;
        scene.Draw(*device);
        ASSERT_EQ(device->DrawnFrameCount(), 1);
        c.change(scene);
        scene.Draw(*device);
        EXPECT_EQ(device->DrawnFrameCount(), c.drawn ? 2 : 1);
        auto fresh = RenderDevice::CreateHeadless(100, 100);
        scene.Draw(*fresh);
        EXPECT_EQ(device->ReadPixels().Bytes(), fresh->ReadPixels().Bytes());
    }
}

// Whoever waits for the next frame gets, once, the very picture the frame leaves, channel
// for channel, whether the frame was drawn or kept from the one before.
TEST(RenderDeviceKeptFrames, ATakenFrameIsThePictureTheFrameLeaves)
{
    auto device = RenderDevice::CreateHeadless(100, 100);
    KeptScene scene;
    // A clear that lets the alpha channel show apart from the colours.
    scene.clear = Color::FromBytes(10, 120, 230, 77);
    std::vector<Pixels> taken;
    auto take = [&] { device->TakeNextFrame([&](FramePicture p) { taken.push_back(p.ToPixels()); }); };
    take();
    take();
    scene.Draw(*device);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].Bytes(), device->ReadPixels().Bytes());
    EXPECT_EQ(taken[1].Bytes(), device->ReadPixels().Bytes());
    scene.Draw(*device);
    EXPECT_EQ(taken.size(), 2u) << "a taker took a second frame";
    take();
    scene.Draw(*device);
    ASSERT_EQ(device->DrawnFrameCount(), 1);
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[2].Bytes(), device->ReadPixels().Bytes());
}

// A taken picture read later is still its frame's, whatever the device does meanwhile:
// draws another frame, draws outside a frame, goes, or draws while another thread reads it.
TEST(RenderDeviceKeptFrames, ATakenFrameReadLaterIsStillItsFrame)
{
    using After = std::function<void(std::unique_ptr<RenderDevice>&, KeptScene&, const FramePicture&)>;
    struct Case {
        const char* name;
        After after;
    };
    const auto drawAgain = [](std::unique_ptr<RenderDevice>& d, KeptScene& s) {
        s.rect.x += 20;
        s.text = "Score 43";
        s.Draw(*d);
    };
    const Case cases[] = {
        {"another frame", [&](auto& d, auto& s, const FramePicture&) { drawAgain(d, s); }},
        {"a step outside a frame",
            [](auto& d, auto&, const FramePicture&) {
                d->DrawRect({0, 0, 100, 100}, Color::Black());
            }},
        {"the device gone", [](auto& d, auto&, const FramePicture&) { d.reset(); }},
        {"read on another thread meanwhile",
            [&](auto& d, auto& s, const FramePicture& p) {
                Pixels read;
                std::thread reader([&] { read = p.ToPixels(); });
                for (int i = 0; i < 5; ++i) {
                    drawAgain(d, s);
                }
                reader.join();
                EXPECT_EQ(read.Bytes(), p.ToPixels().Bytes());
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto device = RenderDevice::CreateHeadless(100, 100);
        KeptScene scene;
        FramePicture taken;
        device->TakeNextFrame([&](FramePicture p) { taken = std::move(p); });
        scene.Draw(*device);
        const Pixels frame = device->ReadPixels();
        c.after(device, scene, taken);
        EXPECT_EQ(taken.ToPixels().Bytes(), frame.Bytes());
    }
}

namespace {

// A screen, and over it, optionally, a dimmed backdrop and a card: the layers of a popup.
struct LayeredScene {
    Texture picture = Quarters();
    float under = 10;
    bool layer = true;
    Color card = Color{0, 0, 1, 1};

    void Draw(RenderDevice& device) const
    {
        device.BeginFrame(Color::White());
        device.DrawTexture(picture, {under, 5, 50, 70});
        device.PushClip({0, 0, 100, 60});
        device.DrawRect({60, 20, 30, 60}, Color{0, 1, 0, 0.5f});
        if (layer) {
            // The clip the screen left open holds over the layer too.
            device.DrawRect({0, 0, 100, 100}, Color{0, 0, 0, 0.5f});
            device.DrawRect({20, 30, 60, 60}, card);
        }
        device.PopClip();
        if (layer) {
            device.DrawRect({30, 70, 40, 20}, card);
        }
        device.EndFrame();
    }
};

} // namespace

// Frames that change only what lies over a backdrop, add a layer over the picture, or take
// the layer away again leave the very picture a device that never drew before makes.
TEST(RenderDeviceKeptFrames, LayersOverABackdropLandAsAFreshDrawingOfTheFrame)
{
    using Change = std::function<void(LayeredScene&, RenderDevice&)>;
    struct Case {
        const char* name;
        std::vector<Change> frames;
    };
    const Change addLayer = [](LayeredScene& s, RenderDevice&) { s.layer = true; };
    const Change dropLayer = [](LayeredScene& s, RenderDevice&) { s.layer = false; };
    const Change recolour = [](LayeredScene& s, RenderDevice&) { s.card = Color{1, 0, 0, 1}; };
    const Case cases[] = {
        {"a layer over the picture", {dropLayer, addLayer}},
        {"the card changes", {recolour}},
        {"the layer goes and comes back", {dropLayer, addLayer, recolour, dropLayer}},
        {"what lies under changes", {[](LayeredScene& s, RenderDevice&) { s.under = 20; }, recolour}},
        {"the picture under changes its pixels",
            {[](LayeredScene& s, RenderDevice&) { s.picture.SetPixels(Pixels(2, 2, GREEN)); }}},
        {"a layer after a taken frame",
            {dropLayer, [](LayeredScene&, RenderDevice& d) { d.TakeNextFrame([](FramePicture) {}); }, addLayer,
                recolour}},
        {"a step drawn outside a frame",
            {[](LayeredScene&, RenderDevice& d) {
                 d.DrawRect({0, 0, 100, 100}, Color{1, 1, 0, 1});
             },
                recolour}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto device = RenderDevice::CreateHeadless(100, 100);
        LayeredScene scene;
        scene.Draw(*device);
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            c.frames[i](scene, *device);
            scene.Draw(*device);
            auto fresh = RenderDevice::CreateHeadless(100, 100);
            scene.Draw(*fresh);
            EXPECT_EQ(device->ReadPixels().Bytes(), fresh->ReadPixels().Bytes()) << "frame " << i;
        }
    }
}

TEST(RenderDeviceKeptFrames, InvalidatingOrDrawingOutsideAFrameDrawsTheNextWhole)
{
    auto device = RenderDevice::CreateHeadless(100, 100);
    KeptScene scene;
    scene.Draw(*device);
    device->Invalidate();
    scene.Draw(*device);
    EXPECT_EQ(device->DrawnFrameCount(), 2);

    // A step outside any frame lands on the picture at once, which then is no longer the frame's.
    device->DrawRect({0, 0, 100, 100}, Color{0, 1, 0, 1});
    EXPECT_EQ(device->ReadPixels().At(95, 95), GREEN);
    scene.Draw(*device);
    EXPECT_EQ(device->DrawnFrameCount(), 3);
    EXPECT_EQ(device->ReadPixels().At(95, 95), WHITE);
}

// A picture taken in the middle of a frame (a screenshot) draws what was asked so far, and
// what follows lands on top; the next frame asking for the same is not drawn again.
TEST(RenderDeviceKeptFrames, AReadInsideAFrameDrawsWhatWasAskedSoFar)
{
    auto device = RenderDevice::CreateHeadless(100, 100);
    device->BeginFrame(Color::White());
    device->DrawRect({0, 0, 50, 50}, Color{1, 0, 0, 1});
    EXPECT_EQ(device->ReadPixels().At(10, 10), RED);
    EXPECT_EQ(device->ReadPixels().At(60, 60), WHITE);
    device->DrawRect({50, 50, 50, 50}, Color{0, 0, 1, 1});
    EXPECT_EQ(device->ReadPixels().At(60, 60), BLUE);
    // Left open, as a screenshot leaves it.
    device->BeginFrame(Color::White());
    device->DrawRect({0, 0, 50, 50}, Color{1, 0, 0, 1});
    device->DrawRect({50, 50, 50, 50}, Color{0, 0, 1, 1});
    device->EndFrame();
    EXPECT_EQ(device->DrawnFrameCount(), 0);
    EXPECT_EQ(device->ReadPixels().At(10, 10), RED);
    EXPECT_EQ(device->ReadPixels().At(60, 60), BLUE);
}

// Plain rectangles, translucent or opaque, land as the software renderer's own fill lands
// them, to the byte: whole pixels by truncation, its rounding, and the clip.
TEST(RenderDeviceFills, RectsBlendAndFillAsTheSoftwareRendererDoes)
{
    struct Rect {
        RectF rect;
        Color32 colour;
    };
    const Rect rects[] = {
        {{-5.5f, 3.7f, 60.2f, 40.9f}, {200, 30, 90, 128}},
        {{20.25f, 10.5f, 0.4f, 70}, {10, 250, 70, 77}},
        {{0, 0, 100, 100}, {0, 0, 0, 128}},
        {{30.9f, 55.1f, 90, 90}, {255, 255, 255, 1}},
        {{12, 12, 76, 76}, {90, 120, 240, 254}},
        {{40.6f, -7.2f, 30.9f, 50.5f}, {90, 120, 240, 255}},
        {{70.5f, 60.5f, 0.3f, 0.7f}, {3, 200, 100, 255}},
        {{-1, -1, 200, 200}, {17, 34, 51, 255}},
        {{25.2f, 30.8f, 33.3f, 44.4f}, {250, 5, 5, 64}},
    };
    const RectF clip{15.4f, 8.6f, 70.2f, 80};
    auto device = RenderDevice::CreateHeadless(100, 100);
    device->BeginFrame(Color::FromBytes(240, 180, 20));
    device->PushClip(clip);
    for (const Rect& r : rects) {
        device->DrawRect(r.rect, Color::FromBytes(r.colour.r, r.colour.g, r.colour.b, r.colour.a));
    }
    device->PopClip();
    const Pixels ours = device->ReadPixels();

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawColor(renderer, 240, 180, 20, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // The device's clip, edges rounded to whole pixels.
    const SDL_Rect sdlClip{15, 9, 71, 80};
    SDL_RenderSetClipRect(renderer, &sdlClip);
    for (const Rect& r : rects) {
        SDL_SetRenderDrawColor(renderer, r.colour.r, r.colour.g, r.colour.b, r.colour.a);
        const SDL_FRect f{r.rect.x, r.rect.y, r.rect.width, r.rect.height};
        SDL_RenderFillRectF(renderer, &f);
    }
    Pixels theirs(100, 100);
    SDL_RenderSetClipRect(renderer, nullptr);
    ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, theirs.Data(), 400), 0);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    EXPECT_EQ(ours.Bytes(), theirs.Bytes());
}

// A screen fading in over the clear lays its background over the whole picture at a
// fraction of its alpha, and another layer may follow: each comes out exactly as the
// renderer's own fill makes it, at either end of the alpha and between.
TEST(RenderDeviceFills, LayersOverTheWholeClearBlendAsTheSoftwareRendererDoes)
{
    const Color32 clear{244, 246, 248, 255};
    for (std::uint8_t alpha : {1, 85, 128, 170, 254}) {
        const std::vector<SoftwareFills::Fill> fills = {
            {{0, 0, 100, 100}, {clear.r, clear.g, clear.b, alpha}},
            {{-3.5f, -0.2f, 110, 100.9f}, {31, 41, 55, static_cast<std::uint8_t>(255 - alpha)}},
            {{20.5f, 30.2f, 40, 20}, {229, 72, 77, alpha}},
        };
        auto device = RenderDevice::CreateHeadless(100, 100);
        device->BeginFrame(Color::FromBytes(clear.r, clear.g, clear.b));
        for (const auto& f : fills) {
            device->DrawRect(f.rect, Color::FromBytes(f.colour.r, f.colour.g, f.colour.b, f.colour.a));
        }
        device->EndFrame();
        EXPECT_EQ(
            device->ReadPixels().Bytes(), SoftwareFills::Draw(100, 100, SDL_PIXELFORMAT_ARGB8888, clear, fills).Bytes())
            << "at alpha " << int(alpha);
    }
}
