// What a player sees drawn: idle home beside a bare SDL loop, the settings popup's frames
// and the leaderboard popup from the tap to its rows, each drawn with the software
// renderer every frame as the window draws, and each beside its baseline in the same run.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/InputDriver.h"
#include "bench/BenchApp.h"
#include "bench/CpuTime.h"
#include "data/DateTime.h"
#include "frame/PopupManager.h"
#include "frame/ScreenManager.h"
#include "online/PopupLeaderboardView.h"
#include "platform/core/FrameLoop.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/UiRenderer.h"
#include "tests/support/TempDir.h"

namespace {

const std::string HOME = "ScreenCanvas/ScreenHomeView";
const std::string SETTINGS = "PopupCanvas/PopupSettingView";
const std::string BOARD = "PopupCanvas/PopUpLeaderboardView";
constexpr int BOARD_PLAYERS = 100;

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A returning player past the first-run questions and the first reminder prompt, with a
// nickname, on a day whose board holds others.
std::string Seed()
{
    using nlohmann::json;
    json docs = json::object();
    for (int i = 0; i < BOARD_PLAYERS; ++i) {
        docs["p" + std::to_string(i)] = {{"Nickname", "Player " + std::to_string(i)}, {"Points", 2000.0 - 10.0 * i},
            {"Session", static_cast<double>(i % 40 + 1)}, {"NLevel", 2 + i % 7}, {"Duration", 30.0}, {"Interval", 2.5},
            {"SoundPercentage", 60.0}, {"PositionPercentage", 70.0}, {"PointsPercentage", 65.0}};
    }
    // A fresh install's server time is today's local midnight.
    const std::string day = "Leaderboard/Daily/" + DateTime::Now().Date().ToString("yyyy-MM-dd");
    json seed = {
        {"store",
            {{"SettingTable",
                 {{{"Name", "show_help"}, {"Value", "True"}}, {{"Name", "inputted_nickname_done"}, {"Value", true}}}},
                {"KeyValueTable", {{{"Key", "remind_notification_home_first"}, {"Value", "True"}}}}}},
        {"cloud", {{day, docs}}}};
    return seed.dump();
}

// The program booted headless on the seed, drawing every frame into its off-screen
// picture as the window does, and settled on home.
class DrawnApp {
public:
    DrawnApp()
    {
        std::ofstream(_dir / "seed.json") << Seed();
        AppOptions options;
        options.dataDir = _dir / "data";
        options.seed = _dir / "seed.json";
        options.drawFrames = true;
        _app = BenchApp::Boot(
            options, [] { return IsActive(HOME); }, "home");
        FrameLoop::RunFor(2);
    }
    ~DrawnApp() { _app->Shutdown(); }

    static bool IsActive(const std::string& path)
    {
        GameObject* o = SceneManager::Find(path);
        return o && o->ActiveInHierarchy();
    }
    static bool OnlyHome()
    {
        auto* screens = ScreenManager::Instance();
        return screens && screens->CurrentScreen() && screens->CurrentScreen()->Name() == "ScreenHomeView" &&
            PopupManager::Instance()->Actives().empty();
    }

    RenderDevice& Device() { return _app->Device(); }

    // A press in one frame and the release, which clicks, in the next: the click's frame
    // is the release's.
    static bool Press(const std::string& path)
    {
        std::string error;
        GameObject* o = InputDriver::Resolve(path, error);
        if (!o) {
            return false;
        }
        InputDriver::PointerDown(InputDriver::CentreOf(*o));
        FrameLoop::RunFrame();
        InputDriver::PointerUp(InputDriver::CentreOf(*o));
        return true;
    }

    // Draws the frame on screen again, whole, as after the window was uncovered: the cost
    // of a drawn frame of what is shown, with nothing else in it.
    double RedrawMs()
    {
        auto& device = Device();
        const double start = CpuTime::Thread();
        device.Invalidate();
        device.BeginFrame(UiRenderer::BACKGROUND);
        UiRenderer::Draw(device);
        device.EndFrame();
        return (CpuTime::Thread() - start) * 1000;
    }

private:
    TempDir _dir;
    std::unique_ptr<App> _app;
};

DrawnApp& Booted()
{
    static DrawnApp app;
    return app;
}

// A window's loop with nothing in it: events polled, the picture cleared and shown, on a
// software renderer of the window's size.
struct BareLoop {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);

    BareLoop() { SDL_InitSubSystem(SDL_INIT_EVENTS); }
    ~BareLoop()
    {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void Frame()
    {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        SDL_SetRenderDrawColor(renderer, 245, 246, 248, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
};

} // namespace

// A second of idle home (60 frames) beside a second of the bare loop: the CPU each takes.
static void BM_IdleHomeBesideBareLoop(benchmark::State& state)
{
    DrawnApp& app = Booted();
    BareLoop bare;
    if (!DrawnApp::OnlyHome()) {
        state.SkipWithError("not on home with nothing over it");
        return;
    }
    constexpr int FRAMES = 60;
    double bareCpu = 0, homeCpu = 0;
    int drawn = 0;
    for (auto _ : state) {
        double start = CpuTime::Process();
        for (int i = 0; i < FRAMES; ++i) {
            bare.Frame();
        }
        bareCpu += CpuTime::Process() - start;
        const int drawnBefore = app.Device().DrawnFrameCount();
        start = CpuTime::Process();
        for (int i = 0; i < FRAMES; ++i) {
            FrameLoop::RunFrame();
        }
        homeCpu += CpuTime::Process() - start;
        drawn += app.Device().DrawnFrameCount() - drawnBefore;
    }
    if (!DrawnApp::OnlyHome()) {
        state.SkipWithError("home was left while idle");
    }
    const double frames = static_cast<double>(state.iterations()) * FRAMES;
    state.counters["bare_ms"] = bareCpu / frames * 1000;
    state.counters["home_ms"] = homeCpu / frames * 1000;
    state.counters["ratio"] = homeCpu / bareCpu;
    state.counters["drawn_share"] = drawn / frames;
    state.counters["home_cpu_share_at_60"] = homeCpu / frames * 60;
}
BENCHMARK(BM_IdleHomeBesideBareLoop)->Unit(benchmark::kMillisecond);

namespace {

// The frames of a tap on a home button until `done` holds after one of them, or `maxFrames`.
struct TapRun {
    // Frames in the main thread's time; the tap's wait for the cloud in wall time.
    double homeFrameMs = 0; // a whole drawn frame of home before the tap
    double openFrameMs = 0; // and of what the tap opened, once it stands
    double worstFrameMs = 0;
    double tapToDoneMs = 0;
    int drawnFrames = 0; // from the click's frame to the one after which `done` held
    bool done = false;
};

TapRun TapFromHome(benchmark::State& state, const std::string& button, const std::function<bool()>& done, int maxFrames)
{
    DrawnApp& app = Booted();
    TapRun run;
    state.PauseTiming();
    run.homeFrameMs = app.RedrawMs();
    state.ResumeTiming();
    const double start = WallSeconds();
    if (!DrawnApp::Press(HOME + "/SafeArea/" + button)) {
        return run;
    }
    const int drawnBefore = app.Device().DrawnFrameCount();
    for (int i = 0; i < maxFrames && !run.done; ++i) {
        const double frameStart = CpuTime::Thread();
        FrameLoop::RunFrame();
        run.worstFrameMs = std::max(run.worstFrameMs, (CpuTime::Thread() - frameStart) * 1000);
        run.done = done();
    }
    run.tapToDoneMs = (WallSeconds() - start) * 1000;
    state.PauseTiming();
    run.drawnFrames = app.Device().DrawnFrameCount() - drawnBefore;
    FrameLoop::RunFor(0.5);
    run.openFrameMs = app.RedrawMs();
    PopupManager::Hide();
    FrameLoop::RunFor(0.5);
    state.ResumeTiming();
    return run;
}

} // namespace

// The settings button's tap until the popup stands, every frame drawn: the slowest frame
// from the click to the end of the entrance, and a whole drawn frame of the open popup
// beside one of home alone.
static void BM_SettingsPopupFrames(benchmark::State& state)
{
    double worst = 0, popupFrame = 0, homeFrame = 0;
    int opened = 0;
    for (auto _ : state) {
        // The click's frame and the entrance's 0.4 s.
        int frames = 0;
        const TapRun run = TapFromHome(
            state, "SettingButton", [&] { return ++frames == 30 && DrawnApp::IsActive(SETTINGS); }, 30);
        opened += run.done;
        worst = std::max(worst, run.worstFrameMs);
        popupFrame += run.openFrameMs;
        homeFrame += run.homeFrameMs;
    }
    if (opened != state.iterations()) {
        state.SkipWithError("the tap did not open the settings popup every time");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["popup_frame_ms"] = popupFrame / n;
    state.counters["home_frame_ms"] = homeFrame / n;
    state.counters["ratio"] = popupFrame / homeFrame;
    state.counters["worst_frame_ms"] = worst;
}
BENCHMARK(BM_SettingsPopupFrames)->Unit(benchmark::kMillisecond);

// The leaderboard button's tap to the first drawn frame that shows the board's rows: its
// wall time and how many frames were drawn up to it, the click's own included; then a
// whole drawn frame of the board beside one of home alone.
static void BM_LeaderboardTapToRows(benchmark::State& state)
{
    double toRows = 0, boardFrame = 0, homeFrame = 0, worst = 0;
    int drawnToRows = 0, mostDrawnToRows = 0, reached = 0;
    auto rowsShown = [] {
        GameObject* view = SceneManager::Find(BOARD);
        auto* board = view ? view->GetComponent<PopupLeaderboardView>() : nullptr;
        auto* list = view ? view->GetComponentInChildren<RecyclingList>() : nullptr;
        return board && !board->IsLoading() && list && !list->ActiveRows().empty();
    };
    for (auto _ : state) {
        const TapRun run = TapFromHome(state, "LeaderboardButton", rowsShown, 120);
        reached += run.done;
        toRows += run.tapToDoneMs;
        drawnToRows += run.drawnFrames;
        mostDrawnToRows = std::max(mostDrawnToRows, run.drawnFrames);
        boardFrame += run.openFrameMs;
        homeFrame += run.homeFrameMs;
        worst = std::max(worst, run.worstFrameMs);
    }
    if (reached != state.iterations()) {
        state.SkipWithError("the board's rows never showed after the tap");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["tap_to_rows_ms"] = toRows / n;
    state.counters["drawn_frames_to_rows"] = drawnToRows / n;
    state.counters["most_drawn_frames_to_rows"] = mostDrawnToRows;
    state.counters["board_frame_ms"] = boardFrame / n;
    state.counters["home_frame_ms"] = homeFrame / n;
    state.counters["ratio"] = boardFrame / homeFrame;
    state.counters["worst_frame_ms"] = worst;
}
BENCHMARK(BM_LeaderboardTapToRows)->Unit(benchmark::kMillisecond);
