// Taps as a returning player makes them on home, from the press to the first drawn
// frame of what they open, each beside the same number of drawn frames on home with
// nothing tapped; the settings' first opening in a fresh process; and frames while the
// settings' background writes run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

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
#include "settings/PopupSettings.h"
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

namespace {

// Where the process started for one first opening writes its figures.
const char* FIRST_OPEN_OUT = "BRIMVALE_BENCH_FIRST_OPEN_OUT";
const char* FIRST_OPEN_CHILD = "BM_SettingsPopupOpeningsOfThisProcess";

struct Opening {
    double tapMs = 0, worstMs = 0, worstCpuMs = 0;
};

// The settings button's tap to the first drawn frame of the popup, then half a second
// of its entrance; the worst drawn frame of all of them, in wall and main-thread time.
Opening OpenSettings(BenchApp& app, CpuFrames& cpu)
{
    app.TakeWorstFrame();
    cpu.TakeWorst();
    Opening open;
    double took = cpu.Tap(HOME_AREA + "/SettingButton");
    const double limit = EngineTime::Time() + 1;
    while (!PopupManager::Instance()->IsOpen(PopupManager::SETTING_NAME)) {
        if (EngineTime::Time() > limit) {
            throw std::runtime_error("the settings button opened nothing in a second");
        }
        took += cpu.Frame();
    }
    open.tapMs = took * 1000;
    const double end = EngineTime::Time() + 0.5;
    while (EngineTime::Time() < end) {
        cpu.Frame();
    }
    GameObject* popup = SceneManager::Find("PopupCanvas/PopupSettingView");
    if (!popup || !popup->ActiveInHierarchy() || !popup->GetComponent<PopupSettings>()) {
        throw std::runtime_error("the settings popup did not stand open");
    }
    open.worstMs = app.TakeWorstFrame() * 1000;
    open.worstCpuMs = cpu.TakeWorst() * 1000;
    return open;
}

// Run alone in a process of its own: a second of idle home, the first opening of the
// settings, and after it was closed, a second one.
void SettingsOpeningsOfThisProcess(benchmark::State& state)
{
    nlohmann::json out;
    try {
        for (auto _ : state) {
            BenchApp app;
            CpuFrames cpu{app};
            // The window drew home as it appeared; this picture draws it first here.
            app.DrawnFramesFor(0.2);
            app.TakeWorstFrame();
            cpu.TakeWorst();
            int idleFrames = 0;
            double idle = 0;
            const double end = EngineTime::Time() + 1;
            while (EngineTime::Time() < end) {
                idle += cpu.Frame();
                ++idleFrames;
            }
            out["idle_frame_ms"] = idle * 1000 / idleFrames;
            out["idle_worst_ms"] = app.TakeWorstFrame() * 1000;
            out["idle_worst_cpu_ms"] = cpu.TakeWorst() * 1000;
            const Opening first = OpenSettings(app, cpu);
            PopupManager::Hide();
            app.DrawnFramesUntil([] { return PopupManager::Instance()->Actives().empty(); }, "closing the settings");
            app.DrawnFramesFor(0.5);
            const Opening second = OpenSettings(app, cpu);
            out["first"] = {{"tap_ms", first.tapMs}, {"worst_ms", first.worstMs}, {"worst_cpu_ms", first.worstCpuMs}};
            out["second"] = {
                {"tap_ms", second.tapMs}, {"worst_ms", second.worstMs}, {"worst_cpu_ms", second.worstCpuMs}};
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    std::ofstream(std::getenv(FIRST_OPEN_OUT)) << out.dump();
}

// Only in the process the benchmark below starts for it.
const bool CHILD_REGISTERED = std::getenv(FIRST_OPEN_OUT) &&
    benchmark::RegisterBenchmark(FIRST_OPEN_CHILD, SettingsOpeningsOfThisProcess)->Iterations(1);

} // namespace

// The settings popup's first opening, as a player meets it: each round starts this
// program afresh, so nothing of the popup was read, laid out or rasterised before.
// The tap to its first drawn frame and the worst drawn frame of its first half second,
// beside the second opening in the same process and the worst frame of a second of
// idle home before the tap.
static void BM_SettingsPopupFirstOpenInFreshProcess(benchmark::State& state)
{
    if (CHILD_REGISTERED) {
        state.SkipWithError("runs only from a process of its own");
        return;
    }
    TempDir dir;
    const auto file = dir / "figures.json";
    ::setenv(FIRST_OPEN_OUT, file.c_str(), 1);
    double tap = 0, worst = 0, worstCpu = 0, mostWorst = 0, mostWorstCpu = 0, second = 0, secondCpu = 0, idle = 0,
           idleWorst = 0, idleWorstCpu = 0;
    int rounds = 0;
    for (auto _ : state) {
        std::filesystem::remove(file);
        const ProgramRun run = RunProgram({std::filesystem::read_symlink("/proc/self/exe").string(),
                                              std::string("--benchmark_filter=^") + FIRST_OPEN_CHILD},
            true);
        nlohmann::json figures;
        if (run.Ok() && std::filesystem::exists(file)) {
            figures = nlohmann::json::parse(std::ifstream(file), nullptr, false);
        }
        if (!figures.is_object() || !figures.contains("first")) {
            ::unsetenv(FIRST_OPEN_OUT);
            state.SkipWithError("the fresh process did not open the settings");
            return;
        }
        const auto& first = figures["first"];
        state.SetIterationTime(first["tap_ms"].get<double>() / 1000);
        tap += first["tap_ms"].get<double>();
        worst += first["worst_ms"].get<double>();
        worstCpu += first["worst_cpu_ms"].get<double>();
        mostWorst = std::max(mostWorst, first["worst_ms"].get<double>());
        mostWorstCpu = std::max(mostWorstCpu, first["worst_cpu_ms"].get<double>());
        second = std::max(second, figures["second"]["worst_ms"].get<double>());
        secondCpu = std::max(secondCpu, figures["second"]["worst_cpu_ms"].get<double>());
        idle += figures["idle_frame_ms"].get<double>();
        idleWorst = std::max(idleWorst, figures["idle_worst_ms"].get<double>());
        idleWorstCpu = std::max(idleWorstCpu, figures["idle_worst_cpu_ms"].get<double>());
        ++rounds;
    }
    ::unsetenv(FIRST_OPEN_OUT);
    state.counters["first_tap_to_drawn_ms"] = tap / rounds;
    state.counters["first_worst_frame_ms"] = worst / rounds;
    state.counters["first_worst_frame_cpu_ms"] = worstCpu / rounds;
    state.counters["first_most_worst_frame_ms"] = mostWorst;
    state.counters["first_most_worst_frame_cpu_ms"] = mostWorstCpu;
    state.counters["second_worst_frame_ms"] = second;
    state.counters["second_worst_frame_cpu_ms"] = secondCpu;
    state.counters["idle_home_frame_ms"] = idle / rounds;
    state.counters["idle_home_worst_frame_ms"] = idleWorst;
    state.counters["idle_home_worst_frame_cpu_ms"] = idleWorstCpu;
    state.counters["ratio"] = idleWorst > 0 ? mostWorst / idleWorst : 0;
}
BENCHMARK(BM_SettingsPopupFirstOpenInFreshProcess)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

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
