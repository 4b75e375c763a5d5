// Frames of screens of 200, 2,000 and 20,000 objects, each an opaque tile with its own
// label, headless and drawn by the software renderer at 540 x 960; the drawn frame is
// set beside SDL drawing the same rectangles and texts by itself.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/FrameLoop.h"
#include "platform/render/Font.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

// Tiles of 90 x 24 pixels, six to a row, from the top of the screen down; those past its
// bottom are drawn too, and cut away, as a long list's are. Each tile and its label are
// one object each.
struct Grid {
    static constexpr int COLUMNS = 6;
    static constexpr float TILE_WIDTH = 90;
    static constexpr float TILE_HEIGHT = 24;
    static constexpr int FONT_PIXELS = 14;
    int tiles = 0;

    explicit Grid(int objects) : tiles(objects / 2) {}
    float X(int i) const { return (i % COLUMNS) * TILE_WIDTH; }
    float Y(int i) const { return static_cast<float>(i / COLUMNS) * TILE_HEIGHT; }
    static std::string Label(int i) { return "Item " + std::to_string(i); }
};

// The grid as the program's objects, on a canvas of the reference size scaled to the screen.
void BuildScreen(const Grid& grid)
{
    Screen::SetSize(WIDTH, HEIGHT);
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    const float scale = 1080.0f / WIDTH;
    for (int i = 0; i < grid.tiles; ++i) {
        auto* tile = GameObject::Create("Tile", canvas);
        auto* rect = tile->Transform();
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({0, 1});
        rect->SetPivot({0, 1});
        rect->SetSizeDelta({Grid::TILE_WIDTH * scale, Grid::TILE_HEIGHT * scale});
        rect->SetAnchoredPosition({grid.X(i) * scale, -grid.Y(i) * scale});
        tile->AddComponent<Image>()->SetColor(i % 2 ? Color::FromBytes(235, 238, 242) : Color::FromBytes(59, 130, 246));
        auto* label = GameObject::Create("Label", tile);
        label->Transform()->SetAnchorMin({0, 0});
        label->Transform()->SetAnchorMax({1, 1});
        label->Transform()->SetSizeDelta({0, 0});
        auto* text = label->AddComponent<Text>();
        text->SetText(Grid::Label(i));
        text->SetFontSize(static_cast<float>(Grid::FONT_PIXELS) * scale);
        text->SetColor(Color::FromBytes(20, 20, 20));
        text->SetAlignment(TextAnchor::MiddleCenter);
    }
}

// SDL by itself: the same tiles filled opaque and the same labels, rendered once, copied.
class RawFrame {
public:
    explicit RawFrame(const Grid& grid) : _grid(grid)
    {
        _surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
        _renderer = SDL_CreateSoftwareRenderer(_surface);
        TTF_Init();
        TTF_Font* font = TTF_OpenFontIndex(Font::DefaultPath().c_str(), Grid::FONT_PIXELS, 1);
        for (int i = 0; i < grid.tiles; ++i) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, Grid::Label(i).c_str(), SDL_Color{20, 20, 20, 255});
            _sizes.push_back({s->w, s->h});
            _labels.push_back(SDL_CreateTextureFromSurface(_renderer, s));
            SDL_SetTextureBlendMode(_labels.back(), SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(s);
        }
        TTF_CloseFont(font);
    }
    ~RawFrame()
    {
        for (auto* t : _labels) {
            SDL_DestroyTexture(t);
        }
        SDL_DestroyRenderer(_renderer);
        SDL_FreeSurface(_surface);
    }

    void Draw()
    {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, 255, 255, 255, 255);
        SDL_RenderClear(_renderer);
        for (int i = 0; i < _grid.tiles; ++i) {
            if (i % 2) {
                SDL_SetRenderDrawColor(_renderer, 235, 238, 242, 255);
            } else {
                SDL_SetRenderDrawColor(_renderer, 59, 130, 246, 255);
            }
            SDL_FRect r{_grid.X(i), _grid.Y(i), Grid::TILE_WIDTH, Grid::TILE_HEIGHT};
            SDL_RenderFillRectF(_renderer, &r);
            SDL_FRect at{std::round(_grid.X(i) + (Grid::TILE_WIDTH - _sizes[i].first) / 2),
                std::round(_grid.Y(i) + (Grid::TILE_HEIGHT - _sizes[i].second) / 2),
                static_cast<float>(_sizes[i].first), static_cast<float>(_sizes[i].second)};
            SDL_RenderCopyF(_renderer, _labels[i], nullptr, &at);
        }
        SDL_RenderFlush(_renderer);
    }

private:
    Grid _grid;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::vector<SDL_Texture*> _labels;
    std::vector<std::pair<int, int>> _sizes;
};

} // namespace

// One frame's lifecycle work without drawing; its cost per object should stay flat.
static void BM_HeadlessFrame(benchmark::State& state)
{
    FrameLoop::UseVirtualClock();
    const int objects = static_cast<int>(state.range(0));
    BuildScreen(Grid(objects));
    FrameLoop::RunFrames(2);
    double total = 0;
    int rounds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        FrameLoop::RunFrame();
        const double took = Since(start);
        total += took;
        ++rounds;
        state.SetIterationTime(took);
    }
    state.counters["us_per_object"] = total * 1e6 / rounds / objects;
    SceneManager::UnloadAll();
}
BENCHMARK(BM_HeadlessFrame)->Arg(200)->Arg(2000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The frame drawn by the program, beside SDL drawing the same by itself, in turns.
static void BM_RenderedFrame(benchmark::State& state)
{
    FrameLoop::UseVirtualClock();
    const int objects = static_cast<int>(state.range(0));
    const Grid grid(objects);
    BuildScreen(grid);
    RawFrame raw(grid);
    auto device = RenderDevice::CreateHeadless(WIDTH, HEIGHT);
    auto frame = [&] {
        FrameLoop::RunFrame();
        device->BeginFrame(Color::White());
        UiRenderer::Draw(*device);
        device->EndFrame();
    };
    frame();
    raw.Draw();
    double program = 0, baseline = 0;
    int rounds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        raw.Draw();
        baseline += Since(start);
        start = Clock::now();
        frame();
        const double took = Since(start);
        program += took;
        ++rounds;
        state.SetIterationTime(took);
    }
    state.counters["program_ms"] = program * 1000 / rounds;
    state.counters["baseline_ms"] = baseline * 1000 / rounds;
    state.counters["ratio"] = program / baseline;
    state.counters["cached_runs"] = static_cast<double>(Font::Default().CachedRunCount());
    SceneManager::UnloadAll();
}
BENCHMARK(BM_RenderedFrame)->Arg(200)->Arg(2000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
