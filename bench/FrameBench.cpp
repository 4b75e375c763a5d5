// Taps as a returning player makes them on home, from the press to the first drawn
// frame of what they open, each beside the same number of drawn frames on home with
// nothing tapped; and frames while the settings' background writes run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <fstream>
#include <string>
#include <utility>

#include "bench/BenchApp.h"
#include "bench/CpuTime.h"
#include "bench/ProgramRun.h"
#include "data/SettingJobQueue.h"
#include "data/TableSetting.h"
#include "engine/ExamResult.h"
#include "frame/PopupManager.h"
#include "platform/core/EngineTime.h"
#include "platform/device/ShareSheet.h"
#include "session/ResultView.h"
#include "session/ShareMobile.h"
#include "settings/SettingView.h"
#include "tests/support/TempDir.h"

namespace {

const std::string HOME_AREA = "ScreenCanvas/ScreenHomeView/SafeArea";

std::filesystem::path Program()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "brimvale";
}

// Drawn frames of the app with each one's main-thread time kept beside its wall time.
struct CpuFrames {
    BenchApp& app;
    double last = 0;
    double worst = 0;

    double Frame()
    {
        const double start = CpuTime::Thread();
        const double took = app.DrawnFrame();
        last = CpuTime::Thread() - start;
        worst = std::max(worst, last);
        return took;
    }
    // As BenchApp::Tap: the press in one frame, the release, which clicks, in the next.
    double Tap(const std::string& path)
    {
        const Vector2 at = InputDriver::CentreOf(*BenchApp::Require(path));
        InputDriver::PointerDown(at);
        const double took = Frame();
        InputDriver::PointerUp(at);
        return took + Frame();
    }
    double TakeWorst() { return std::exchange(worst, 0.0); }
};

struct Figures {
    double program = 0, baseline = 0, worst = 0, worstIdle = 0;
    int rounds = 0;

    // A round's tap that took `took` over `frames` drawn frames, and as many drawn
    // frames after it with nothing pressed.
    void EndRound(BenchApp& app, double took, int frames)
    {
        program += took;
        ++rounds;
        app.TakeWorstFrame();
        for (int i = 0; i < frames; ++i) {
            baseline += app.DrawnFrame();
        }
        worstIdle = std::max(worstIdle, app.TakeWorstFrame());
    }

    void Report(benchmark::State& state) const
    {
        state.counters["program_ms"] = program * 1000 / rounds;
        state.counters["baseline_ms"] = baseline * 1000 / rounds;
        state.counters["ratio"] = baseline > 0 ? program / baseline : 0;
        state.counters["worst_frame_ms"] = worst * 1000;
        state.counters["baseline_worst_frame_ms"] = worstIdle * 1000;
    }
};

// Rounds of a tap on home to the first drawn frame in which `arrived` holds, each
// after drawn frames on home with nothing tapped as many as the tap took; `leave`
// goes back home between rounds, untimed. The frames after the arrival, for half a
// second, give the worst frame of the opening.
template <class Arrived, class Leave>
void TapRounds(benchmark::State& state, BenchApp& app, const std::string& button, Arrived arrived, Leave leave)
{
    Figures figures;
    try {
        for (auto _ : state) {
            app.TakeWorstFrame();
            int frames = 2;
            double took = app.Tap(button);
            const double limit = EngineTime::Time() + 1;
            while (!arrived()) {
                if (EngineTime::Time() > limit) {
                    throw std::runtime_error("the tap on " + button + " opened nothing in a second");
                }
                took += app.DrawnFrame();
                ++frames;
            }
            state.SetIterationTime(took);
            state.PauseTiming();
            app.DrawnFramesFor(0.5);
            figures.worst = std::max(figures.worst, app.TakeWorstFrame());
            leave();
            app.TakeWorstFrame();
            figures.EndRound(app, took, frames);
            state.ResumeTiming();
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    figures.Report(state);
}

} // namespace

// Play on home to the first drawn frame of the game screen.
static void BM_ScreenSwitchTapToFirstDrawnFrame(benchmark::State& state)
{
    BenchApp app;
    TapRounds(
        state, app, HOME_AREA + "/PlayButton", [] { return BenchApp::OnScreen("ScreenMainView"); },
        [&] {
            ScreenManager::Instance()->ShowScreen(ScreenName::Home);
            // Home settles, and the play button takes a tap again after its second.
            app.DrawnFramesUntil([] { return BenchApp::OnScreen("ScreenHomeView"); }, "the way back home");
            app.DrawnFramesFor(1.2);
        });
}
BENCHMARK(BM_ScreenSwitchTapToFirstDrawnFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The settings button on home to the first drawn frame of the settings popup.
static void BM_SettingsPopupTapToFirstDrawnFrame(benchmark::State& state)
{
    BenchApp app;
    TapRounds(
        state, app, HOME_AREA + "/SettingButton",
        [] { return PopupManager::Instance()->IsOpen(PopupManager::SETTING_NAME); },
        [&] {
            PopupManager::Hide();
            app.DrawnFramesUntil([] { return PopupManager::Instance()->Actives().empty(); }, "closing the settings");
            app.DrawnFramesFor(0.5);
        });
}
BENCHMARK(BM_SettingsPopupTapToFirstDrawnFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Drags of the interval slider on the settings, headless as the tests run them: each
// move stores the value through the settings' background writes. Wall time beside the
// process's CPU time for the same drags: a frame that waits for a write that never
// answers shows as wall time without work.
static void BM_HeadlessSliderDrag(benchmark::State& state)
{
    BenchApp app(BenchApp::Run::Headless);
    if (!PopupManager::Instance()->ShowPopup(SettingView::TEMPLATE_NAME, PopupManager::POPUP_FOLDER)) {
        state.SkipWithError("the settings did not open");
        return;
    }
    FrameLoop::RunFrames(30);
    const std::string handle = "PopupCanvas/PopupSettingOnePageView/Panel/IntervalSlider/Handle Slide Area/Handle";
    double wall = 0, cpu = 0;
    int drags = 0;
    std::string stored = TableSetting::Read(TableSetting::INTERVAL, "").Value;
    for (auto _ : state) {
        const Vector2 from = InputDriver::CentreOf(*BenchApp::Require(handle));
        const float by = (drags % 2 ? -120.0f : 120.0f) * InputDriver::ScaleOf(*BenchApp::Require(handle));
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuTime::Process();
        InputDriver::PointerDown(from);
        FrameLoop::RunFrame();
        for (int i = 1; i <= 8; ++i) {
            InputDriver::PointerMove(from + Vector2{by * static_cast<float>(i) / 8, 0});
            FrameLoop::RunFrame();
        }
        InputDriver::PointerUp(from + Vector2{by, 0});
        FrameLoop::RunFrame();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        wall += took;
        cpu += CpuTime::Process() - cpuStart;
        ++drags;
        state.SetIterationTime(took);
        state.PauseTiming();
        SettingJobQueue::WaitIdle();
        const std::string now = TableSetting::Read(TableSetting::INTERVAL, "").Value;
        if (now == stored) {
            state.SkipWithError("the drag stored no new interval");
            return;
        }
        stored = now;
        state.ResumeTiming();
    }
    state.counters["wall_ms"] = wall * 1000 / drags;
    state.counters["cpu_ms"] = cpu * 1000 / drags;
    state.counters["ratio"] = cpu > 0 ? wall / cpu : 0;
}
BENCHMARK(BM_HeadlessSliderDrag)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// The share button on the result screen: every drawn frame from the press until the
// share sheet shows the fresh picture (the sheet's frames: the one that opens it and
// those up to its picture), beside as many drawn frames of the same screen
// with nothing pressed. The worst frame is the one a player sees stutter; each frame's
// main-thread time is reported beside its wall time, which other programs on the
// machine stretch.
static void BM_ShareTapFrames(benchmark::State& state)
{
    BenchApp app;
    TableSetting::Update(TableSetting::NLEVEL, "2");
    TableSetting::Update(TableSetting::DURATION, "20");
    auto result = std::make_shared<ExamResult>();
    result->SoundCount().correct = 4;
    result->PositionCount().correct = 5;
    result->GenerateScore();
    ScreenManager::Instance()->ShowScreen(ScreenName::Result)->GetComponent<ResultView>()->Show(result);
    const std::string area = "ScreenCanvas/ScreenResultView/SafeArea";
    const auto picture = app.DataDir() / ShareMobile::DEFAULT_SCREENSHOT_FILE_NAME;
    Figures figures;
    CpuFrames cpu{app};
    double captureFrame = 0, sheetFrame = 0, worstCpu = 0, captureCpu = 0, sheetCpu = 0, idleCpu = 0;
    try {
        // The gauge fills, and a rank offer, if one comes, is declined.
        const double end = EngineTime::Time() + 3;
        while (EngineTime::Time() < end) {
            app.DrawnFrame();
            if (BenchApp::IsActive("PopupCanvas/PopupShowHasRank")) {
                app.Tap("PopupCanvas/PopupShowHasRank/NoButton");
            }
        }
        for (auto _ : state) {
            std::filesystem::remove(picture);
            app.TakeWorstFrame();
            cpu.TakeWorst();
            double took = cpu.Tap(area + "/ShareButton");
            // The release's frame, which takes the picture.
            captureFrame = std::max(captureFrame, app.LastFrame());
            captureCpu = std::max(captureCpu, cpu.last);
            int frames = 2;
            const double limit = EngineTime::Time() + 5;
            // The sheet opens, and its picture, read meanwhile, follows.
            const std::string shown = "DeviceCanvas/ShareSheet/Card/Picture/Image";
            const std::string missing = "DeviceCanvas/ShareSheet/Card/Picture/Missing";
            while (!BenchApp::IsActive(shown) && !BenchApp::IsActive(missing)) {
                if (EngineTime::Time() > limit) {
                    throw std::runtime_error("the share sheet never showed its picture");
                }
                took += cpu.Frame();
                ++frames;
                if (ShareSheet::IsShowing()) {
                    sheetFrame = std::max(sheetFrame, app.LastFrame());
                    sheetCpu = std::max(sheetCpu, cpu.last);
                }
            }
            state.SetIterationTime(took);
            state.PauseTiming();
            figures.worst = std::max(figures.worst, app.TakeWorstFrame());
            worstCpu = std::max(worstCpu, cpu.TakeWorst());
            if (!std::filesystem::exists(picture)) {
                throw std::runtime_error("the share showed no fresh picture");
            }
            if (!BenchApp::IsActive(shown)) {
                throw std::runtime_error("the share sheet opened without its picture");
            }
            cpu.Tap("DeviceCanvas/ShareSheet/Card/CancelButton");
            app.DrawnFramesFor(1.5);
            figures.EndRound(app, took, frames);
            cpu.TakeWorst();
            for (int i = 0; i < frames; ++i) {
                cpu.Frame();
            }
            idleCpu = std::max(idleCpu, cpu.TakeWorst());
            state.ResumeTiming();
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    figures.Report(state);
    state.counters["worst_capture_frame_ms"] = captureFrame * 1000;
    state.counters["worst_sheet_frame_ms"] = sheetFrame * 1000;
    state.counters["worst_frame_cpu_ms"] = worstCpu * 1000;
    state.counters["worst_capture_frame_cpu_ms"] = captureCpu * 1000;
    state.counters["worst_sheet_frame_cpu_ms"] = sheetCpu * 1000;
    state.counters["baseline_worst_frame_cpu_ms"] = idleCpu * 1000;
}
BENCHMARK(BM_ShareTapFrames)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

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
