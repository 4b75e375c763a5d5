// Frames of the game screen during a session, booted headless as the program runs:
// its lifecycle work alone, and drawn by the software renderer at 540 x 960.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/App.h"
#include "frame/ScreenManager.h"
#include "platform/core/FrameLoop.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiRenderer.h"
#include "tests/support/TempDir.h"

namespace {

// The program on its game screen, a few seconds into a session.
class GameScreen {
public:
    GameScreen()
    {
        AppOptions options;
        options.dataDir = _dir.Path();
        options.headless = true;
        _app = std::make_unique<App>(options);
        _app->Start();
        FrameLoop::RunUntil([] { return ScreenManager::Instance() && ScreenManager::Instance()->CurrentScreen(); }, 600);
        _shown = ScreenManager::Instance() && ScreenManager::Instance()->ShowScreen(ScreenName::Main) != nullptr;
        FrameLoop::RunFor(3);
    }
    ~GameScreen() { _app->Shutdown(); }
    bool Shown() const { return _shown; }

private:
    TempDir _dir;
    std::unique_ptr<App> _app;
    bool _shown = false;
};

} // namespace

static void BM_GameScreenHeadlessFrame(benchmark::State& state)
{
    GameScreen game;
    if (!game.Shown()) {
        state.SkipWithError("the game screen did not show");
        return;
    }
    for (auto _ : state) {
        FrameLoop::RunFrame();
    }
}
BENCHMARK(BM_GameScreenHeadlessFrame)->Unit(benchmark::kMillisecond);

static void BM_GameScreenRenderedFrame(benchmark::State& state)
{
    GameScreen game;
    if (!game.Shown()) {
        state.SkipWithError("the game screen did not show");
        return;
    }
    auto device = RenderDevice::CreateHeadless(Screen::Width(), Screen::Height());

    for (auto _ : state) {
        FrameLoop::RunFrame();
        device->BeginFrame(UiRenderer::BACKGROUND);
        UiRenderer::Draw(*device);
        device->EndFrame();
    }
}
BENCHMARK(BM_GameScreenRenderedFrame)->Unit(benchmark::kMillisecond);
