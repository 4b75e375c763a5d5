/*
 * Draws one fixed scene off screen, checks it against a stored reference picture and then against
 * a second drawing of itself. The helpers make the scene's inputs in memory: three textures
 * computed pixel by pixel, and a ring as vertex and index lists. DrawScene runs its draws between
 * BeginFrame and EndFrame and returns the pixels it read back. The order of the draws is part of
 * the picture, because later shapes blend over earlier ones, so a change to a number or to the
 * order here also calls for a new reference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/render/RenderDevice.h"
#include "platform/render/TextLayout.h"
#include "tests/support/ImageCompare.h"

namespace {

// A white rounded box with soft edges: the usual picture behind sliced panels.
Texture RoundedBox(int size, float radius)
{
    Pixels p(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The nearest point of the inner square that the corner centres span. For size 32 and
            // radius 12 it runs from 12 to 20, so pixel (16, 0) measures straight up to y = 12,
            // gets d = 11.5 and stays opaque, while pixel (0, 0) measures diagonally, gets about
            // 16.3 and is clear.
            float cx = std::clamp(x + 0.5f, radius, size - radius);
            float cy = std::clamp(y + 0.5f, radius, size - radius);
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            float alpha = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            p.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(alpha * 255)});
        }
    }
    return Texture::FromPixels(std::move(p));
}

// A soft-edged white disc that stays inside its square.
Texture Disc(int size)
{
    Pixels p(size, size);
    // One pixel short of the half size, so the fade ends inside the picture: for size 64 the
    // radius is 31 and alpha reaches 0 at distance 31.5, which leaves the outermost pixels clear.
    float radius = size / 2.0f - 1;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f);
            float alpha = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            p.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(alpha * 255)});
        }
    }
    return Texture::FromPixels(std::move(p));
}

// One pixel per cell, so the look of the cells when drawn larger depends on how the device samples
// a stretched texture.
Texture Checker(int cells)
{
    Pixels p(cells, cells);
    for (int y = 0; y < cells; ++y) {
        for (int x = 0; x < cells; ++x) {
            p.Set(x, y, (x + y) % 2 ? Color32{40, 60, 90, 255} : Color32{230, 235, 240, 255});
        }
    }
    return Texture::FromPixels(std::move(p));
}

// A ring with rounded corners as a band of quads, the way outlined boxes are meshed.
void RoundedRing(const RectF& r, float radius, float width, int segments, Color32 color, std::vector<Vertex>& v,
    std::vector<int>& indices)
{
    // The corners go bottom left, top left, top right, bottom right, to match the quarter turn
    // each k sweeps below: with y growing downwards, k = 0 runs from straight down to straight
    // left.
    const Vector2 centres[4] = {{r.x + radius, r.Bottom() - radius}, {r.x + radius, r.y + radius},
        {r.Right() - radius, r.y + radius}, {r.Right() - radius, r.Bottom() - radius}};
    for (int k = 0; k < 4; ++k) {
        for (int j = 0; j <= segments; ++j) {
            float theta = std::numbers::pi_v<float> / 2 * (1 + k + static_cast<float>(j) / segments);
            Vector2 d{std::cos(theta), std::sin(theta)};
            v.push_back({centres[k] + d * radius, color, {}});
            // The inner edge lies on r and the band grows outwards: a width of 4 around x = 25
            // reaches 21.
            v.push_back({centres[k] + d * (radius + width), color, {}});
        }
    }
    // Repeats the first pair to close the ring. This and the indices, which count from 0, need
    // both lists to be empty on entry.
    v.push_back(v[0]);
    v.push_back(v[1]);
    // Pairs alternate inner and outer, so a step of 2 makes one quad from two neighbouring pairs.
    // Six segments give 58 vertices and 28 quads; the quads between two corners form the straight
    // sides.
    for (int i = 0; i + 3 < static_cast<int>(v.size()); i += 2) {
        indices.insert(indices.end(), {i, i + 1, i + 3, i, i + 3, i + 2});
    }
}

Pixels DrawScene()
{
    auto device = RenderDevice::CreateHeadless(270, 480);
    device->BeginFrame(Color::FromBytes(236, 241, 247));

    // A card: sliced panel, wrapped and tagged text kept inside it.
    Texture box = RoundedBox(32, 12);
    RectF card{15, 15, 240, 120};
    // The shadow, drawn before the card so that the card covers all but its offset edge. The
    // borders of 14 hold the whole corner radius of 12.
    device->DrawSliced(box, {card.x + 2, card.y + 3, card.width, card.height}, {14, 14, 14, 14}, Color{0, 0, 0, 0.15f});
    device->DrawSliced(box, card, {14, 14, 14, 14}, Color::White());
    device->PushClip(card);
    TextSettings title;
    title.fontSize = 18;
    title.color = Color::FromBytes(40, 48, 64);
    title.horizontal = HorizontalAlignment::Center;
    title.vertical = VerticalAlignment::Middle;
    TextLayout text = TextLayout::Build(
        "Dual n-back <b>level 3</b>\nかなカナ 漢字の練習、<color=#E0457B>赤い</color>文字と<size=24>大</size>きさ",
        title, card.width - 20, card.height - 10);
    device->DrawText(text, {card.x + 10, card.y + 5});
    device->PopClip();

    // Quads: plain and turned, textured and tinted.
    device->DrawRect({40, 170, 60, 60}, Color::FromBytes(32, 160, 150), 30);
    device->DrawTexture(Checker(6), {110, 165, 60, 70}, Color::FromBytes(255, 230, 180));

    // A countdown gauge over a faint full disc.
    Texture disc = Disc(64);
    device->DrawTexture(disc, {185, 160, 70, 70}, Color{0.9f, 0.5f, 0.1f, 0.25f});
    device->DrawRadial(disc, {185, 160, 70, 70}, 0.65f, Color{0.9f, 0.5f, 0.1f, 1});

    // Geometry: an outlined box.
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    RoundedRing({25, 265, 220, 60}, 14, 4, 6, {70, 110, 220, 255}, vertices, indices);
    device->DrawGeometry(Texture(), vertices, indices);
    TextSettings label;
    label.fontSize = 20;
    label.color = Color::FromBytes(70, 110, 220);
    label.horizontal = HorizontalAlignment::Center;
    label.vertical = VerticalAlignment::Middle;
    device->DrawText(TextLayout::Build("Start 开始 スタート", label, 220, 60), {25, 265});

    // Nested clips: only the overlap of both is painted.
    device->PushClip({20, 360, 100, 100});
    device->PushClip({60, 380, 200, 50});
    device->DrawRect({0, 0, 270, 480}, Color::FromBytes(200, 60, 60));
    device->PopClip();
    device->DrawRect({20, 440, 100, 40}, Color::FromBytes(60, 60, 200, 160));
    device->PopClip();

    TextSettings corner;
    corner.fontSize = 16;
    corner.color = Color::FromBytes(40, 48, 64);
    corner.horizontal = HorizontalAlignment::Right;
    corner.vertical = VerticalAlignment::Bottom;
    device->DrawText(TextLayout::Build("右下 <i>right</i>\n<size=12>bottom</size>", corner, 120, 100), {130, 360});

    Pixels frame = device->ReadPixels();
    device->EndFrame();
    return frame;
}

} // namespace

TEST(RenderSceneTest, HeadlessSceneMatchesReference)
{
    EXPECT_TRUE(ImageCompare::MatchesReference(DrawScene(), "RenderSceneReference"));
}

TEST(RenderSceneTest, SameSceneDrawsTheSamePictureTwice)
{
    // Needs no stored picture, so it tells a drawing that varies from run to run apart from one
    // that has merely changed.
    Pixels first = DrawScene();
    ImageComparison again = ImageCompare::Compare(DrawScene(), first, 0);
    EXPECT_TRUE(again.sameSize);
    EXPECT_EQ(again.differingShare, 0);
}
