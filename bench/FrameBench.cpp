#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/InputDriver.h"
#include "bench/ProgramRun.h"
#include "frame/PopupManager.h"
#include "frame/ScreenManager.h"
#include "platform/core/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/support/TempDir.h"

namespace {

// The program booted headless to its splash, with one full-window button on a layer
// of its own above the screens, so a tap reaches it through the real input path.
class BootedApp {
public:
    explicit BootedApp(std::function<void()> onTap)
    {
        AppOptions options;
        options.dataDir = _dir.Path();
        options.headless = true;
        _app = std::make_unique<App>(options);
        _app->Start();
        FrameLoop::RunUntil([] { return ScreenManager::Instance() && ScreenManager::Instance()->CurrentScreen(); }, 30);
        FrameLoop::RunFrames(30);
        auto* layer = GameObject::Create("BenchLayer");
        layer->AddComponent<Canvas>()->SetSortingOrder(50);
        auto* button = GameObject::Create("Tap", layer);
        button->Transform()->SetAnchorMin({0, 0});
        button->Transform()->SetAnchorMax({1, 1});
        button->Transform()->SetSizeDelta({0, 0});
        button->AddComponent<Image>();
        button->AddComponent<Button>()->OnClick().AddListener(std::move(onTap));
        FrameLoop::RunFrame();
        _at = InputDriver::CentreOf(*button);
    }
    ~BootedApp() { _app->Shutdown(); }

    // Press, release (the click), and the first frame of what the click made.
    void TapToFirstFrame()
    {
        InputDriver::PointerDown(_at);
        FrameLoop::RunFrame();
        InputDriver::PointerUp(_at);
        FrameLoop::RunFrame();
        FrameLoop::RunFrame();
    }

private:
    TempDir _dir;
    std::unique_ptr<App> _app;
    Vector2 _at;
};

std::filesystem::path Program()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "brimvale";
}

} // namespace

// A tap that switches screens, to the first frame of the new screen, on the headless clock.
static void BM_ScreenSwitchTapToFirstFrame(benchmark::State& state)
{
    int switches = 0;
    BootedApp app([&] {
        ScreenManager::Instance()->ShowScreen(ScreenName::Home);
        ++switches;
    });
    for (auto _ : state) {
        app.TapToFirstFrame();
    }
    state.counters["switches"] = switches;
}
BENCHMARK(BM_ScreenSwitchTapToFirstFrame)->Unit(benchmark::kMillisecond);

// A tap that opens a dialog, to its first frame; the dialog is closed between rounds.
static void BM_PopupShowTapToFirstFrame(benchmark::State& state)
{
    int shown = 0;
    BootedApp app([&] { shown += PopupManager::Show("ConfirmViewYesNo", PopupManager::CONFIRM_FOLDER) != nullptr; });
    for (auto _ : state) {
        app.TapToFirstFrame();
        state.PauseTiming();
        PopupManager::Hide();
        FrameLoop::RunFrame();
        state.ResumeTiming();
    }
    state.counters["shown"] = shown;
}
BENCHMARK(BM_PopupShowTapToFirstFrame)->Unit(benchmark::kMillisecond);

// From launching the program to the splash's first frame drawn, and out: headless,
// with a script that waits for the splash and takes its picture.
static void BM_StartToSplashFirstFrame(benchmark::State& state)
{
    TempDir dir;
    std::ofstream(dir / "script.txt") << "wait 0.06\nexpect-active ScreenCanvas/ScreenSplashView\nscreenshot "
                                      << (dir / "splash.png").string() << "\n";
    TimeProgramRuns(state,
        {Program().string(), "--headless", "--data-dir", (dir / "data").string(), "--script",
            (dir / "script.txt").string()},
        "the program failed or never showed the splash");
}
BENCHMARK(BM_StartToSplashFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
