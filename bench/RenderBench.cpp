/*
 * Times two drawing costs apart from each other: a headless 540 by 960 frame that mixes plain,
 * textured, sliced and text drawing, and the layout of one short label. The scene makes its sprite
 * and its 30 layouts once, in its construction, so the frame figure leaves layout building out,
 * while the label figure is layout alone and needs no device.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/render/RenderDevice.h"
#include "platform/render/TextLayout.h"

namespace {

Texture Sprite()
{
    Pixels p(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Alpha alternates between 255 and 180 like a chessboard, so neighbouring pixels
            // differ in opacity; 63 * 4 = 252 still fits a byte.
            p.Set(x, y,
                {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 200,
                    static_cast<std::uint8_t>((x + y) % 2 ? 255 : 180)});
        }
    }
    return Texture::FromPixels(std::move(p));
}

struct Scene {
    Texture sprite = Sprite();
    std::vector<TextLayout> labels;

    Scene()
    {
        TextSettings s;
        s.fontSize = 28;
        s.horizontal = HorizontalAlignment::Center;
        s.vertical = VerticalAlignment::Middle;
        for (int i = 0; i < 30; ++i) {
            std::string text = i % 3 == 0 ? "Level " + std::to_string(i)
                : i % 3 == 1              ? "スコア " + std::to_string(i * 7)
                                          : "今日の練習 " + std::to_string(i);
            labels.push_back(TextLayout::Build(text, s, 240, 40));
        }
    }

    void Draw(RenderDevice& device)
    {
        device.BeginFrame(Color::FromBytes(236, 241, 247));
        for (int i = 0; i < 200; ++i) {
            // The strides scatter the rectangles and the remainders keep them inside the frame:
            // the right edge reaches at most 479 + 60 = 539, the bottom at most 899 + 40 = 939.
            RectF r{static_cast<float>((i * 37) % 480), static_cast<float>((i * 53) % 900), 60, 40};
            switch (i % 4) {
            case 0: device.DrawRect(r, Color{0.2f, 0.6f, 0.6f, 1}); break;
            case 1: device.DrawTexture(sprite, r, Color{1, 1, 1, 0.8f}); break;
            case 2: device.DrawSliced(sprite, r, {16, 16, 16, 16}, Color::White(), 0.5f); break;
            default: device.DrawRect(r, Color{0.9f, 0.4f, 0.2f, 0.5f}); break;
            }
        }
        for (int i = 0; i < 30; ++i) {
            device.DrawText(labels[i], {static_cast<float>((i % 2) * 280), static_cast<float>(i * 31)});
        }
        device.EndFrame();
    }
};

void SoftwareFrame(benchmark::State& state)
{
    auto device = RenderDevice::CreateHeadless(540, 960);
    Scene scene;
    // A draw before the timed loop keeps out whatever work only a first draw does.
    scene.Draw(*device);
    for (auto _ : state) {
        scene.Draw(*device);
    }
}
BENCHMARK(SoftwareFrame)->Unit(benchmark::kMillisecond);

// A label whose text changes every frame, as a running timer's does.
void ChangingLabelLayout(benchmark::State& state)
{
    TextSettings s;
    s.fontSize = 28;
    int n = 0;
    for (auto _ : state) {
        // The remainder gives 1000 different texts, with one to three digits, before one repeats.
        TextLayout layout = TextLayout::Build("Time " + std::to_string(n++ % 1000), s, 240, 40);
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(ChangingLabelLayout)->Unit(benchmark::kMicrosecond);

} // namespace
